#include "platform/foundation/LibraryFile.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads exactly size bytes at offset, or fails: a read that comes back short is a file that
// ended (or changed) under us.
bool readAt(int descriptor, void* into, size_t size, off_t offset) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t count = ::pread(descriptor, bytes, size, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        size -= size_t(count);
        offset += count;
    }
    return true;
}

// Whether [offset, offset + length) lies within a file of fileSize bytes, without overflowing.
bool within(quint64 offset, quint64 length, quint64 fileSize) {
    return offset <= fileSize && length <= fileSize - offset;
}

} // namespace

std::optional<QString> LibraryFile::fault(const QString& path) {
    // Not blocking: a FIFO in the library's place must not hold the caller at the open.
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return QStringLiteral("cannot be opened: %1").arg(qt_error_string(errno));
    const auto closing = qScopeGuard([file] { ::close(file); });
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
        return QStringLiteral("not a regular file");
    const quint64 size = quint64(status.st_size);

    ElfW(Ehdr) header{};
    if (size < sizeof header || !readAt(file, &header, sizeof header, 0))
        return QStringLiteral("shorter than an ELF header (%1 bytes)").arg(size);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("not an ELF file");
    // The class the program headers below are read as; another machine's class is the loader's
    // own refusal, but its headers would be misread here.
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    if (header.e_ident[EI_CLASS] != ownClass)
        return QStringLiteral("an ELF file of another class");
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM)
        return QStringLiteral("no program headers the loader reads");
    const quint64 tableSize = quint64(header.e_phnum) * sizeof(ElfW(Phdr));
    if (!within(header.e_phoff, tableSize, size))
        return QStringLiteral("cut short: its program headers end past its %1 bytes").arg(size);

    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(file, segments.data(), tableSize, off_t(header.e_phoff)))
        return QStringLiteral("its program headers cannot be read");
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type == PT_LOAD && !within(segment.p_offset, segment.p_filesz, size))
            return QStringLiteral(
                       "cut short: a load segment of %1 bytes at byte %2 ends past its %3")
                .arg(quint64(segment.p_filesz))
                .arg(quint64(segment.p_offset))
                .arg(size);
    }
    return std::nullopt;
}
