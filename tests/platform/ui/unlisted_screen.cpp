// Compiled, never run, by the ctests platform/ui/make_unlisted and platform/ui/make_listed:
// Storyboard::make<T>() of a class without a row in the table of screens must not compile, and the
// same with the row must.
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

class Unlisted : public ViewController {
    Q_OBJECT
};

#ifdef SPW_LISTED
STORYBOARD_ROW(Unlisted);
#endif

ViewController* openUnlisted() {
    return Storyboard::make<Unlisted>();
}
