/*
 * Asks the desktop's xdg-user-dir tool for the folder through a shell pipe and falls back to a
 * path built from HOME.
 */
#include "platform/posix/pictures_folder.h"

#include <cstdio>
#include <cstdlib>

namespace lumio {
namespace {

std::string FirstLineOf(const char* command) {
  FILE* pipe = popen(command, "r");
  if (!pipe) return {};
  std::string line;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) line += buffer;
  pclose(pipe);
  const size_t end = line.find('\n');
  if (end != std::string::npos) line.resize(end);
  return line;
}

}  // namespace

std::string UserPicturesFolder() {
  const char* home = std::getenv("HOME");
  std::string homeFolder = home ? home : "";
  while (homeFolder.size() > 1 && homeFolder.back() == '/') homeFolder.pop_back();
  std::string folder = FirstLineOf("xdg-user-dir PICTURES 2>/dev/null");
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Both sides have lost their trailing slashes by now, so an answer of /home/u/ still equals a
  // HOME of /home/u and is passed over.
  if (!folder.empty() && folder != homeFolder) return folder;
  return homeFolder.empty() ? std::string() : homeFolder + "/Pictures";
}

}  // namespace lumio
