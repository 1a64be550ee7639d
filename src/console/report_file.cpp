#include "console/report_file.hpp"

#include <cerrno>

#include "console/platform.hpp"

namespace console {
namespace {

// The errors of a report refused for being a standard stream's file: each
// its descriptor plus one (0 is no error).
class SameFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "report"; }

    std::string message(int code) const override {
        constexpr const char* kStreams[] = {"la entrada estandar", "la salida estandar", "la salida de errores"};
        return std::string("es el mismo archivo que ") + kStreams[code >= 1 && code <= 3 ? code - 1 : 2];
    }
};

}  // namespace

std::error_code same_as_standard_stream(int fd) {
    static const SameFileCategory category;
    return {fd + 1, category};
}

ReportFile::ReportFile(const std::string& path) : path_(path), file_(nullptr) {
    std::error_code error;
    file_ = platform::open_for_writing(path, error);
    if (!file_) throw std::system_error(error, path);
}

ReportFile::~ReportFile() {
    if (file_) std::fclose(file_);  // every piece was handed over already
}

std::error_code ReportFile::write(std::string_view text) {
    if (failed_) return {};
    const std::error_code error = platform::write_whole(file_, text);
    if (error) failed_ = true;
    return error;
}

}  // namespace console
