#pragma once

#include "DemoSchool.h"

// Builds the demo kindergarten: one school with six classes, their teachers, about twenty
// children per class with parents and some grandparents, and everything that happened around
// them lately (leave, life records of this week and last, growth posts, monthly reviews,
// broadcasts). Every date is counted back from the clock's "now", and every choice comes from
// one fixed seed, so the same day always gives the same school.
class DemoSchoolBuilder {
public:
    // The password of every account the builder makes.
    static QString password();
    static QString passwordHash();

    static DemoSchool build(std::function<QDateTime()> clock = {});
    // Gives every name 30 characters (one child in five a single one) and every free text
    // several lines, as real schools write them: what shows whether the screens' text fits.
    static void lengthenTexts(DemoSchool& school);
};
