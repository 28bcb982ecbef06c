#pragma once

#include "platform/ui/IndexPath.h"

class QWidget;
class TableView;
class TableViewCell;

// Optional behaviour of a table; every method has a neutral default.
class TableViewDelegate {
public:
    // A height that lets the table decide: its rowHeight for rows; for headers and footers its
    // sectionHeaderHeight / sectionFooterHeight when the section has a title, else 0. Delegates
    // that supply header or footer views give their heights too.
    static constexpr qreal AutomaticDimension = -1.0;

    virtual ~TableViewDelegate() = default;

    // A height of 0 hides the row: it is never built or displayed.
    virtual qreal heightForRow(TableView*, const IndexPath&) { return AutomaticDimension; }
    virtual qreal heightForHeader(TableView*, int /*section*/) { return AutomaticDimension; }
    virtual qreal heightForFooter(TableView*, int /*section*/) { return AutomaticDimension; }
    // Views for the section header and footer; nullptr falls back to the section's title.
    virtual QWidget* viewForHeader(TableView*, int /*section*/) { return nullptr; }
    virtual QWidget* viewForFooter(TableView*, int /*section*/) { return nullptr; }

    // Once each time a row comes into view (not again while it stays in view, nor for rows that
    // were already in view when the data is reloaded). Paging of long lists hangs off it.
    virtual void willDisplayCell(TableView*, TableViewCell*, const IndexPath&) {}
    virtual void didSelectRow(TableView*, const IndexPath&) {}
    virtual void didDeselectRow(TableView*, const IndexPath&) {}
    virtual void didTapHeader(TableView*, int /*section*/) {}
    virtual void didTapFooter(TableView*, int /*section*/) {}
};
