#include "school/SPWRecipeViewController.h"

SPWRecipeViewController::SPWRecipeViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("今日食谱"), parent) {
}
