#include "platform/update/BodyInflater.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

#include <zlib.h>

namespace vantor {
namespace {

std::string lowercaseTrimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    std::string out(first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1));
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

struct BodyInflater::Stream {
    z_stream z{};
    bool open = false;
    ~Stream() {
        if (open) {
            inflateEnd(&z);
        }
    }
};

std::unique_ptr<BodyInflater> BodyInflater::forEncoding(std::string_view contentEncoding, std::size_t limit) {
    const std::string encoding = lowercaseTrimmed(contentEncoding);
    if (encoding.empty() || encoding == "identity") {
        return std::unique_ptr<BodyInflater>(new BodyInflater(nullptr, limit));
    }
    int windowBits = 0;
    if (encoding == "gzip" || encoding == "x-gzip") {
        windowBits = 15 + 16; // the gzip wrapper only
    } else if (encoding == "deflate") {
        windowBits = 15; // a "deflate" body comes in the zlib wrapper
    } else {
        return nullptr;
    }
    auto stream = std::make_unique<Stream>();
    if (inflateInit2(&stream->z, windowBits) != Z_OK) {
        return nullptr;
    }
    stream->open = true;
    return std::unique_ptr<BodyInflater>(new BodyInflater(std::move(stream), limit));
}

BodyInflater::BodyInflater(std::unique_ptr<Stream> stream, std::size_t limit) :
      stream_(std::move(stream)), limit_(limit) {}

BodyInflater::~BodyInflater() = default;

BodyInflater::Outcome BodyInflater::add(std::string_view encoded) {
    if (failed_) {
        return Outcome::invalid;
    }
    if (!stream_) {
        if (body_.size() + encoded.size() > limit_) {
            return Outcome::tooLarge;
        }
        body_.append(encoded);
        return Outcome::more;
    }
    if (ended_) {
        // Bytes after the end of the compressed stream belong to no body.
        failed_ = !encoded.empty();
        return failed_ ? Outcome::invalid : Outcome::more;
    }
    z_stream& z = stream_->z;
    std::array<char, 16 * 1024> out{};
    while (!encoded.empty() || z.avail_in > 0) {
        const std::size_t taken = std::min<std::size_t>(encoded.size(), UINT_MAX);
        if (z.avail_in == 0) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(encoded.data()));
            z.avail_in = static_cast<uInt>(taken);
            encoded.remove_prefix(taken);
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = out.size() - z.avail_out;
        if (body_.size() + produced > limit_) {
            return Outcome::tooLarge;
        }
        body_.append(out.data(), produced);
        if (result == Z_STREAM_END) {
            ended_ = true;
            failed_ = z.avail_in > 0 || !encoded.empty();
            return failed_ ? Outcome::invalid : Outcome::more;
        }
        if (result == Z_BUF_ERROR && z.avail_in == 0) {
            continue; // all input taken; wait for more
        }
        if (result != Z_OK) {
            failed_ = true;
            return Outcome::invalid;
        }
    }
    return Outcome::more;
}

bool BodyInflater::isComplete() const { return !failed_ && (!stream_ || ended_); }

} // namespace vantor
