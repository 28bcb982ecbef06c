#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// Rendered artwork as kept in a file between starts (`Caches/artwork`): a header with its size
// and pixel ratio, the rows of its premultiplied pixels, then a digest of both. Another program
// may cut or rewrite such a file at any time, so a file is trusted only whole: one of another
// size, or whose bytes do not give its digest, reads as none, and the caller renders the artwork
// again and keeps it anew. The pixels are read into memory the image owns, never mapped from the
// file, so that nothing done to the file later reaches an image in use: under a mapping a file
// cut short took the pages from under the painter (SIGBUS) and one rewritten in place changed the
// pixels on the screen.
class KeptArtwork {
public:
    // The image kept in the file, at its pixel ratio; null when there is none or it is not whole.
    // Any thread.
    static QImage read(const QString& file);
    // Keeps a premultiplied ARGB image in the file (its folder made if need be): written under a
    // temporary name and renamed over the file, never rewritten in place, and not synced, since
    // a file a crash cut short is not whole and only costs a render. False when nothing was kept.
    // Any thread.
    static bool write(const QString& file, const QImage& image);
    // A write killed halfway leaves its temporary ("<file>.XXXXXX") beside the kept files for
    // good. Removes such leftovers from a folder of kept files (whose names have no dot), nothing
    // else. A write under way has such a file too, so this runs before the process keeps
    // anything in the folder. Any thread.
    static void removeLeftovers(const QString& folder);

private:
    // A 64-bit digest for telling damaged bytes (four lanes of multiply-rotate rounds, as
    // XXH64's): quick next to the copy it checks, and not meant to stand against an attacker,
    // who could as well write a whole file.
    static quint64 digest(const uchar* bytes, qsizetype size, quint64 seed);
};
