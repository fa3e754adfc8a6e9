// A Director cast as the walk probes it and the driver shows its first members.
#include "support/director_file_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::fuzz::RunDirectorFile(data, size, false);
  return 0;
}
