/*
 * Decodes one Brotli stream in a single call into a buffer sized to the caller's expected length,
 * and turns each way the stream can disagree with that length into a std::runtime_error. The
 * decoder state is held by a unique_ptr with a custom deleter, so it is destroyed on every throw
 * as well as on return.
 */
#include <brotli/decode.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "tandor/embedded_files.hpp"

namespace tandor {

namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::string brotli_decompress(std::string_view compressed, size_t expected_size) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) throw std::runtime_error("Brotli decoder could not be created");

  // The buffer is sized up front so the decoder writes in place. With expected_size 0 it has no
  // room, so only a stream that decodes to nothing can succeed.
  std::string out(expected_size, '\0');
  size_t available_in = compressed.size();
  auto next_in = reinterpret_cast<const uint8_t*>(compressed.data());
  size_t available_out = out.size();
  auto next_out = reinterpret_cast<uint8_t*>(out.data());
  // The output buffer has exactly the expected length, so a stream that
  // decodes to more asks for more room and is refused.
  const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                    &available_out, &next_out, nullptr);
  switch (result) {
    case BROTLI_DECODER_RESULT_SUCCESS:
      break;
    case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
      throw std::runtime_error("Brotli data is truncated");
    case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
      throw std::runtime_error("Brotli data decompresses to more than " +
                               std::to_string(expected_size) + " bytes");
    default:
      throw std::runtime_error(std::string("Brotli data is corrupt: ") +
                               BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
  }
  // Success can still leave input unread (bytes after the stream's end) or room unfilled (a
  // shorter stream). For example, expecting 100 bytes when 90 decode leaves available_out at 10,
  // and the error reports 90.
  if (available_in != 0) throw std::runtime_error("Brotli data has trailing bytes");
  if (available_out != 0) {
    throw std::runtime_error("Brotli data decompresses to " +
                             std::to_string(expected_size - available_out) + " bytes, expected " +
                             std::to_string(expected_size));
  }
  return out;
}

}  // namespace tandor
