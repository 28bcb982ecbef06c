/*
 * Holds the process-wide photo source in a shared slot, creating the album source on first use or
 * after it was set to nullptr.
 */
#include "platform/services/PhotoSource.h"

#include "platform/services/AlbumPhotoSource.h"

namespace {
std::shared_ptr<PhotoSource>& slot() {
    static std::shared_ptr<PhotoSource> source;
    return source;
}
} // namespace

PhotoSource* PhotoSource::current() {
    if (!slot())
        slot() = std::make_shared<AlbumPhotoSource>();
    return slot().get();
}

void PhotoSource::setCurrent(std::shared_ptr<PhotoSource> source) {
    slot() = std::move(source);
}
