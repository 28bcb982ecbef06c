#pragma once

#include <QString>
#include <optional>

// A shared library's file as the dynamic loader would meet it, read before it is loaded. The
// loader maps the file's load segments and touches them as it binds: a segment that reaches past
// the file's end is a SIGBUS in the middle of dlopen, not a failed load, so a file cut short (an
// install or a copy interrupted) must be turned away before it gets there. Only the ELF header
// and the program headers are read, by bounded reads of the file as it is on disk.
class LibraryFile {
public:
    // Why the loader cannot map the file whole (not a regular file, shorter than its headers, not
    // an ELF file of this machine's class, a load segment beyond its end), or nothing when every
    // load segment lies within it. Whether it is a library the loader takes is left to the
    // loader.
    static std::optional<QString> fault(const QString& path);
};
