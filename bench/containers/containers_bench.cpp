// One frame of a QuickTime movie decoded again and again, Lumio against libavcodec, in one run:
// rounds alternate between the two, and each side's median round gives its frames per second.
// The frame's bytes come from libavformat's demuxer, so both decoders see the same packet.
// libavcodec's Photo JPEG decoder stops at planar YUV; it is measured alone and with swscale's
// conversion to the blue-green-red rows that Lumio writes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "base/picture.h"
#include "base/slots.h"
#include "codecs/containers/quicktime.h"
#include "codecs/jpeg/jpeg_decoder.h"

namespace {

using Clock = std::chrono::steady_clock;
// An odd count gives Median a true middle: of 15 sorted times it takes index 7, with seven on
// either side.
constexpr int kRounds = 15;
constexpr int kFramesPerRound = 40;

// Empty bytes mark a movie that could not be opened or gave no video packet. The parameters
// pointer is owned but not freed by a destructor, and copying a Packet copies only the pointer, so
// just one holder may free it.
struct Packet {
  std::vector<uint8_t> bytes;
  AVCodecParameters* parameters = nullptr;
  int width = 0, height = 0;
};

// The first video packet of a movie, with the stream's codec parameters.
Packet FirstPacket(const std::string& path) {
  Packet p;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return p;
  // Probing may read packets ahead to fill in the codec parameters, but libavformat queues them,
  // so the loop below still starts with the first one.
  avformat_find_stream_info(format, nullptr);
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(format, packet) == 0) {
    if (packet->stream_index == stream) {
      // The bytes are copied out because the packet's buffer goes away with av_packet_free, which
      // also drops the reference that the break leaves held.
      p.bytes.assign(packet->data, packet->data + packet->size);
      break;
    }
    av_packet_unref(packet);
  }
  // A deep copy is needed since avformat_close_input frees the streams together with their
  // codecpar.
  p.parameters = avcodec_parameters_alloc();
  avcodec_parameters_copy(p.parameters, format->streams[stream]->codecpar);
  p.width = p.parameters->width;
  p.height = p.parameters->height;
  av_packet_free(&packet);
  avformat_close_input(&format);
  return p;
}

// libavcodec's decoder of the packet's codec, optionally followed by swscale to bgr24.
class Libavcodec {
 public:
  Libavcodec(const Packet& p, bool toBgr) {
    const AVCodec* codec = avcodec_find_decoder(p.parameters->codec_id);
    context_ = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context_, p.parameters);
    // Frame threading would hold frames back, whereas DecodeOne expects a frame straight after
    // each packet it sends.
    context_->thread_count = 1;
    avcodec_open2(context_, codec, nullptr);
    frame_ = av_frame_alloc();
    av_ = av_packet_alloc();
    // av_new_packet adds the zeroed padding that libavcodec's bit readers may run into past the
    // end of the data; the vector's own buffer has none.
    av_new_packet(av_, static_cast<int>(p.bytes.size()));
    std::memcpy(av_->data, p.bytes.data(), p.bytes.size());
    av_->flags |= AV_PKT_FLAG_KEY;
    // Rows are packed without padding, matching the stride of 3 * width used in DecodeOne: 640 x
    // 480 takes 921,600 bytes.
    if (toBgr) bgr_.resize(size_t(3) * p.width * p.height);
    toBgr_ = toBgr;
  }
  // scale_ is still null when no conversion was asked for, which sws_freeContext accepts.
  ~Libavcodec() {
    sws_freeContext(scale_);
    av_packet_free(&av_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
  }
  // Sending leaves av_ with its owner, so the same packet can be sent again for each frame. Any
  // nonzero result, even a request for more input, counts as failure.
  bool DecodeOne() {
    if (avcodec_send_packet(context_, av_) != 0) return false;
    if (avcodec_receive_frame(context_, frame_) != 0) return false;
    if (toBgr_) {
      // The pixel format is taken from the first decoded frame, so the scaler is built then,
      // inside the first timed round; the median keeps that one slower round from setting the
      // result.
      if (!scale_) {
        scale_ = sws_getContext(frame_->width, frame_->height,
                                static_cast<AVPixelFormat>(frame_->format), frame_->width,
                                frame_->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr,
                                nullptr, nullptr);
      }
      uint8_t* planes[1] = {bgr_.data()};
      const int strides[1] = {3 * frame_->width};
      sws_scale(scale_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    }
    av_frame_unref(frame_);
    return true;
  }

 private:
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* av_ = nullptr;
  SwsContext* scale_ = nullptr;
  std::vector<uint8_t> bgr_;
  bool toBgr_ = false;
};

// Holds a reference to the Packet, which must outlive it, and allocates the picture once so that
// the timed calls do not pay for it.
class Lumio {
 public:
  explicit Lumio(const Packet& p) : packet_(p), decoder_(std::make_unique<lumio::JpegDecoder>()) {
    layout_ = *lumio::PlanPicture(p.width, p.height, 24);
    picture_.resize(layout_.totalBytes);
    // Whatever is not QuickTime RLE takes the JPEG route, so a movie in a third codec needs its
    // own case here and in DecodeOne.
    codec_ = p.parameters->codec_id == AV_CODEC_ID_QTRLE ? lumio::kCodecRle : lumio::kCodecJpeg;
  }
  bool DecodeOne() {
    if (codec_ == lumio::kCodecRle) {
      lumio::DecodeQuickTimeRaster(packet_.bytes.data(), packet_.bytes.size(), picture_.data(),
                                   layout_.pixelOffset, -1, codec_, 24, packet_.width,
                                   packet_.height, layout_.stride);
      return true;
    }
    // Headers are written and the decoder record is reset for each frame, so every pass starts
    // from the same record; slots_ is kept between passes.
    lumio::WritePictureHeaders(picture_.data(), layout_, packet_.width, packet_.height, 24);
    *decoder_ = lumio::JpegDecoder{};
    return lumio::DecodeJpeg(*decoder_, slots_, packet_.bytes.data(), packet_.bytes.size(),
                             picture_.data(), layout_.pixelOffset) == lumio::kJpegDecoded;
  }

 private:
  const Packet& packet_;
  std::unique_ptr<lumio::JpegDecoder> decoder_;
  lumio::BufferSlots slots_;
  lumio::PictureLayout layout_{};
  std::vector<uint8_t> picture_;
  uint32_t codec_ = 0;
};

// A steady clock cannot run backwards, so -1 cannot be mistaken for a measured time.
template <class Decoder>
double RoundSeconds(Decoder& d) {
  const auto start = Clock::now();
  for (int i = 0; i < kFramesPerRound; ++i) {
    if (!d.DecodeOne()) return -1;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's list in round order. The list must not be empty.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Compare(const char* name, const std::string& file, bool toBgr) {
  Packet packet = FirstPacket(std::string(LUMIO_BENCH_DIR) + "/" + file);
  if (packet.bytes.empty()) {
    std::printf("%s: cannot read %s\n", name, file.c_str());
    return;
  }
  Lumio ours(packet);
  Libavcodec theirs(packet, toBgr);
  std::vector<double> a, b;
  for (int round = 0; round < kRounds; ++round) {
    a.push_back(RoundSeconds(ours));
    b.push_back(RoundSeconds(theirs));
    if (a.back() < 0 || b.back() < 0) {
      std::printf("%s: a decoder failed\n", name);
      return;
    }
  }
  // Frames per round over the median seconds: 40 frames in 0.02 s make 2000 fps. A ratio above 1
  // means Lumio was faster.
  const double oursFps = kFramesPerRound / Median(a);
  const double theirsFps = kFramesPerRound / Median(b);
  std::printf("%-34s %5zu KB  lumio %8.0f fps  libavcodec %8.0f fps  ratio %.2f\n", name,
              packet.bytes.size() / 1024, oursFps, theirsFps, oursFps / theirsFps);
  // Safe before the two decoders are destroyed: libavcodec's context holds its own copy, and Lumio
  // reads the parameters only in its constructor.
  avcodec_parameters_free(&packet.parameters);
}

}  // namespace

int main() {
  av_log_set_level(AV_LOG_ERROR);
  std::printf("640 x 480 QuickTime frames, median of %d interleaved rounds of %d frames\n",
              kRounds, kFramesPerRound);
  Compare("rle 24-bit, testsrc2 pattern", "pattern_rle.mov", false);
  Compare("rle 24-bit, noisy plasma", "photo_rle.mov", false);
  // The same movie is measured twice; Lumio does the same work in both, so the two libavcodec
  // figures differ by the cost of the conversion.
  Compare("Photo JPEG 4:2:0 (libavcodec YUV)", "photo_jpeg.mov", false);
  Compare("Photo JPEG 4:2:0 (libavcodec+BGR)", "photo_jpeg.mov", true);
  return 0;
}
