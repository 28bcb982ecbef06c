#include "platform/ui/FontWarmUp.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QThreadPool>
#include <atomic>
#include <mutex>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace {
std::once_flag systemConfigurationRead;
// Written once inside the call_once below, read only after it: the once flag orders the two.
QString& chineseFamily() {
    static QString family;
    return family;
}

#if defined(Q_OS_LINUX)
// The few fontconfig calls the family lookup needs, looked up like FcInit. Opaque handles.
struct Fontconfig {
    using Pattern = void*;
    Pattern (*nameParse)(const unsigned char*);
    int (*configSubstitute)(void*, Pattern, int);
    void (*defaultSubstitute)(Pattern);
    Pattern (*fontMatch)(void*, Pattern, int*);
    int (*patternGetString)(Pattern, const char*, int, unsigned char**);
    int (*patternGetCharSet)(Pattern, const char*, int, void**);
    int (*charSetHasChar)(void*, unsigned int);
    void (*patternDestroy)(Pattern);

    template <typename Function>
    static bool find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
        return function != nullptr;
    }
    bool load() {
        return find(nameParse, "FcNameParse") && find(configSubstitute, "FcConfigSubstitute") &&
               find(defaultSubstitute, "FcDefaultSubstitute") && find(fontMatch, "FcFontMatch") &&
               find(patternGetString, "FcPatternGetString") &&
               find(patternGetCharSet, "FcPatternGetCharSet") &&
               find(charSetHasChar, "FcCharSetHasChar") && find(patternDestroy, "FcPatternDestroy");
    }
};

// fontconfig's own answer for simplified Chinese sans-serif text (the face it would fall back to
// for a Chinese glyph), kept only if that face has Chinese and Latin glyphs alike.
QString findChineseFamily() {
    Fontconfig fc{};
    if (!fc.load())
        return {};
    constexpr int FcMatchPattern = 0;
    constexpr int FcResultMatch = 0;
    Fontconfig::Pattern pattern =
        fc.nameParse(reinterpret_cast<const unsigned char*>("sans-serif:lang=zh-cn"));
    if (!pattern)
        return {};
    QString family;
    fc.configSubstitute(nullptr, pattern, FcMatchPattern);
    fc.defaultSubstitute(pattern);
    int result = 0;
    if (Fontconfig::Pattern match = fc.fontMatch(nullptr, pattern, &result)) {
        unsigned char* name = nullptr;
        void* characters = nullptr;
        if (fc.patternGetString(match, "family", 0, &name) == FcResultMatch && name &&
            fc.patternGetCharSet(match, "charset", 0, &characters) == FcResultMatch && characters) {
            bool covers = true;
            for (const unsigned int character : {0x56EDu, 0x5BB6u, 0x41u, 0x61u, 0x30u, 0x39u})
                covers = covers && fc.charSetHasChar(characters, character);
            if (covers)
                family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        }
        fc.patternDestroy(match);
    }
    fc.patternDestroy(pattern);
    return family;
}
#endif

// Qt reads fonts on Linux through fontconfig, which it has already loaded with its GUI library.
// Its own initialisation (parsing the configuration files and the cache) needs no application
// object, so it can run while that object is being built. It is looked up rather than linked:
// where Qt reads fonts some other way, there is nothing to do.
void readSystemConfiguration() {
#if defined(Q_OS_LINUX)
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")); init && init())
        chineseFamily() = findChineseFamily();
#endif
}

// Both workers pass here: whichever comes first reads the configuration, the other waits for it
// instead of reading it a second time beside it.
void ensureSystemConfiguration() {
    std::call_once(systemConfigurationRead, readSystemConfiguration);
}
} // namespace

void FontWarmUp::prepare() {
    static std::atomic<bool> started = false;
    if (started.exchange(true))
        return;
    QThreadPool::globalInstance()->start(ensureSystemConfiguration);
}

void FontWarmUp::start() {
    static std::atomic<bool> started = false;
    if (started.exchange(true))
        return;
    // Only the list, which every thread shares: a font measured here would load a face of its
    // own for this thread and map the font file a second time.
    QThreadPool::globalInstance()->start([] {
        ensureSystemConfiguration();
        QFontDatabase::families();
    });
}

QString FontWarmUp::chineseTextFamily() {
    ensureSystemConfiguration();
    return chineseFamily();
}

void FontWarmUp::useSystemTextFace() {
    const QString family = chineseTextFamily();
    static bool applied = false;
    if (applied)
        return;
    applied = true;
    QFont font = QApplication::font();
    if (!family.isEmpty())
        font.setFamilies({family});
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}
