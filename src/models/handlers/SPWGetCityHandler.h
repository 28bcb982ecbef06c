#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The whole region tree as one flat list: "data" is an array of regions with "region_id",
// "parent_id" and "region_name".
class SPWGetCityHandler : public SPWBaseHandler {
public:
    void setupGetCityList();
};
