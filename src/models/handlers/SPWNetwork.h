#pragma once

#include "platform/foundation/Error.h"

#include <optional>

// The domain of every error the request layer makes.
inline constexpr QLatin1StringView SERVER_ERROR_DOMAIN{"SERVER_ERROR_DOMAIN"};

// Code -1 with the setup method's text as its message, or with no message when the text is not a
// valid string.
Error SPW_invalidArgumentErrorWithLocalizedMSG(const std::optional<QString>& message);
// Code -1, "返回数据错误": the reply's data did not map.
Error SPW_invalidresponseData();
