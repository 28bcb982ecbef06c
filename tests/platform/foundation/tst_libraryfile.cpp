/*
 * Writes this test's own executable to a temporary file, whole, cut short or with its ELF header
 * and program headers altered, and expects LibraryFile::fault to report a fault for exactly the
 * damaged copies. The data function reads the program and finds where its farthest load segment
 * ends. Every cut row is built from that point or from header fields. The test function writes
 * each row under one fixed file name and checks that a fault is present unless the row is whole,
 * and that any fault text is non-empty. A last test hands fault a folder and a path that does not
 * exist.
 */
#include "platform/foundation/LibraryFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <elf.h>
#include <link.h>

// A file the loader would map past its end is turned away before the loader sees it, however its
// headers lie; a whole one is let through.
class LibraryFileTest : public QObject {
    Q_OBJECT

    // This test's own program: an ELF file of this machine with several load segments.
    static QByteArray wholeProgram() {
        QFile own(QCoreApplication::applicationFilePath());
        if (!own.open(QIODevice::ReadOnly))
            return {};
        return own.readAll();
    }

    // Requires that bytes holds at least one whole header; copying it out means the array's data
    // need not be aligned for the struct.
    static ElfW(Ehdr) headerOf(const QByteArray& bytes) {
        ElfW(Ehdr) header{};
        std::memcpy(&header, bytes.constData(), sizeof header);
        return header;
    }

    // Points into the array at e_phoff with no bounds check, so it is only used on intact copies
    // of the program.
    static ElfW(Phdr) * segmentsOf(QByteArray& bytes) {
        return reinterpret_cast<ElfW(Phdr)*>(bytes.data() + headerOf(bytes).e_phoff);
    }

    // Where the last byte of the farthest load segment lies: the file may be cut there, no
    // shorter.
    static qsizetype loadedEnd(QByteArray bytes) {
        quint64 end = 0;
        const ElfW(Phdr)* segments = segmentsOf(bytes);
        for (int i = 0; i < headerOf(bytes).e_phnum; ++i) {
            // Only PT_LOAD entries count; for segments at 0 with size 0x1000 and at 0x2000 with
            // size 0x500, end becomes 0x2500.
            if (segments[i].p_type == PT_LOAD)
                end = qMax<quint64>(end, segments[i].p_offset + segments[i].p_filesz);
        }
        return qsizetype(end);
    }

    static ElfW(Phdr) & firstLoadSegment(QByteArray& bytes) {
        ElfW(Phdr)* segment = segmentsOf(bytes);
        // Walks forward without a limit, relying on the program having at least one load segment.
        while (segment->p_type != PT_LOAD)
            ++segment;
        return *segment;
    }

private Q_SLOTS:
    void cutOrLyingFilesAreTurnedAway_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        const QByteArray whole = wholeProgram();
        // Guards the headerOf calls below, which copy a whole header.
        QVERIFY(whole.size() > qsizetype(sizeof(ElfW(Ehdr))));
        const qsizetype end = loadedEnd(whole);
        // With end inside the file, left(end - 1) is a real cut one byte into the last segment.
        QVERIFY(end > 0 && end <= whole.size());

        QTest::newRow("whole") << whole << true;
        // Bytes after the last load segment are not mapped, so a file cut there still passes.
        QTest::newRow("cut where its last load segment ends") << whole.left(end) << true;
        QTest::newRow("one byte short of its last load segment") << whole.left(end - 1) << false;
        QTest::newRow("cut in half") << whole.left(whole.size() / 2) << false;
        QTest::newRow("cut inside the program headers")
            << whole.left(qsizetype(headerOf(whole).e_phoff) + 10) << false;
        QTest::newRow("cut inside the ELF header") << whole.left(20) << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Ten repeats make the text longer than an ELF header, so only its content can reject it.
        QTest::newRow("not ELF") << QByteArray("INPUT(libcurl.so.4.8.0)\n").repeated(10) << false;

        QByteArray farHeaders = whole;
        // An offset this near the top of the range makes offset plus header size overflow.
        reinterpret_cast<ElfW(Ehdr)*>(farHeaders.data())->e_phoff = ~ElfW(Off)(0) - 8;
        QTest::newRow("program headers at an offset that wraps around") << farHeaders << false;
        QByteArray manyHeaders = whole;
        // Kept below 0xffff, which ELF reserves to mean the count lives elsewhere, so this stays a
        // plain count.
        reinterpret_cast<ElfW(Ehdr)*>(manyHeaders.data())->e_phnum = 0xfffe;
        QTest::newRow("more program headers than the file holds") << manyHeaders << false;
        QByteArray wrapping = whole;
        firstLoadSegment(wrapping).p_offset = 1;
        // Offset 1 plus an all-ones size wraps around to 0, which would look as if it lay inside
        // the file.
        firstLoadSegment(wrapping).p_filesz = ~ElfW(Xword)(0);
        QTest::newRow("a segment whose end wraps around") << wrapping << false;
        QByteArray beyond = whole;
        firstLoadSegment(beyond).p_offset = ElfW(Off)(whole.size()) + 4096;
        firstLoadSegment(beyond).p_filesz = 1;
        QTest::newRow("a segment that starts past the end") << beyond << false;
    }

    void cutOrLyingFilesAreTurnedAway() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath("libcurl.so.4"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        const std::optional<QString> fault = LibraryFile::fault(file.fileName());
        // A fault must be present exactly when the row is not whole; on failure the message shows
        // the fault, or "whole" if none was given.
        QVERIFY2(fault.has_value() != whole, qPrintable(fault.value_or("whole")));
        if (fault)
            QVERIFY(!fault->isEmpty());
    }

    void whatIsNoFileIsTurnedAway() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A folder and a path to nothing both yield a fault.
        QVERIFY(LibraryFile::fault(folder.path()).has_value());
        QVERIFY(LibraryFile::fault(folder.filePath("missing.so")).has_value());
    }
};

QTEST_GUILESS_MAIN(LibraryFileTest)
#include "tst_libraryfile.moc"
