#include "console/report_file.hpp"

#include <cerrno>

#include "console/platform.hpp"

namespace console {
namespace {

// Returns the error that errno tells, or an I/O error where it tells none.
std::error_code last_error() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

}  // namespace

ReportFile::ReportFile(const std::string& path) : path_(path), file_(nullptr) {
    errno = 0;
    file_ = platform::open_for_writing(path);
    if (!file_) throw std::system_error(last_error(), path);
}

ReportFile::~ReportFile() {
    if (file_) std::fclose(file_);  // every piece was handed over already
}

std::error_code ReportFile::write(std::string_view text) {
    if (failed_) return {};
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
    if (written) return {};
    failed_ = true;
    return last_error();
}

}  // namespace console
