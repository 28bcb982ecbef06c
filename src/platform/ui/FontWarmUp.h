#pragma once

#include <QString>

// Reading the system's font configuration and list is the largest single cost of showing the
// first screen's text, and nothing else at start-up needs it. prepare() has a worker of Qt's
// global pool read the system's font configuration before the application object exists;
// start() then has a worker read the font list Qt keeps, which needs that object. The first text
// measured on the main thread finds both ready, or waits only as long as the workers still need.
// Qt's font database is safe to use from any thread, and the application waits for its global
// pool before it ends.
class FontWarmUp {
public:
    // Once per process, before the application object; later calls do nothing. Where the system
    // keeps no font configuration of its own to read ahead, nothing is done.
    static void prepare();
    // Once per process; later calls do nothing. Needs the application object.
    static void start();
    // The family the system prefers for simplified Chinese sans-serif text, provided it draws
    // Latin letters and digits too; empty where there is none or fonts are not read through
    // fontconfig. Returns once the system's font configuration has been read, reading it here if
    // no worker has begun to.
    static QString chineseTextFamily();
    // Called before the first screen is built (the first text measured on the main thread would
    // otherwise read the configuration a second time beside a worker still at it). Waits for the
    // configuration and gives the application font a phone's system face:
    // - chineseTextFamily() as its family, as a phone's system font draws Chinese and Latin
    //   alike. The app's text is mostly Chinese: with a Latin-only default every size of text
    //   takes two faces (the default and the fallback that has the Chinese glyphs), each set up
    //   through fontconfig on first use, and a mixed line mixes two designs. Without such a
    //   family the default family stays.
    // - No hinting, as a phone draws text. Hinting a face without hints of its own runs
    //   FreeType's automatic hinter, which first reads every character of the face (some
    //   30,000 in a Chinese one) and then hints each glyph as it is loaded.
    // Needs the application object; later calls only wait.
    static void useSystemTextFace();
};
