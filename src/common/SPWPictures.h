#pragma once

#include <QLatin1StringView>

// Names of the pictures that many screens draw, kept once. A picture only one screen draws stays
// a named constant of that screen.

// The face shown for a person or a child whose own picture is missing or still loading.
inline constexpr QLatin1StringView SPWAvatarPlaceholder{"morentouxiang-common"};
