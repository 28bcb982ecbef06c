#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Sets the school's banner picture to an uploaded address.
class SPWChangeSchoolImgHandler : public SPWBaseHandler {
public:
    // Not checked: a missing address is left out and the server judges the request.
    void setUpChangeSchoolImg(const std::optional<QString>& schoolImg);
};
