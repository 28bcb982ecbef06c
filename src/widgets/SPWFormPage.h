#pragma once

#include "common/SPWPalette.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

class Button;
class FormScrollView;
class Label;
class ArtworkView;
class QLabel;
class QWidget;
class SPWBlueButton;
class TextField;

// Builds the form pages (the way in, and every longer form after it) so that they share one
// look: a page of the screen's size, a heading with a grey note or a logo with centred lines over
// a picture, white cards of icon-led fields, the main button and a "question, then link" line.
// Screens keep their own texts and measures and own the page once it is built.
//
// A scrolling page (Scrolling::Yes) is for forms that may not fit above the keyboard: its view
// is a FormScrollView, every part goes on its content in the same coordinates, the content grows
// with the parts, and the field being edited is kept in sight above the keyboard. Widgets a
// screen adds itself go on content() (then call scrollView()->fitContentSize(), or leave it to
// the page's first show).
class SPWFormPage {
public:
    enum class Scrolling { No, Yes };

    // A field row's height in a card; the next row starts one divider lower.
    static constexpr int RowHeight = 52;

    static QColor textColor() { return SPWDarkText; }
    static QColor hintColor() { return SPWGreyText; }
    static QColor cardBorderColor() { return QColor(232, 237, 240); }
    static QFont font(int pixels, bool bold = false);

    // A new page named after its screen; an invalid background leaves it unfilled.
    explicit SPWFormPage(const QString& name, const QColor& background = QColor(),
                         Scrolling scrolling = Scrolling::No);
    // Builds on a widget that already exists (a table cell, say), in its coordinates.
    explicit SPWFormPage(QWidget* page);
    // One builder per page: a copy would add rows to the same card with its own row count.
    SPWFormPage(const SPWFormPage&) = delete;
    SPWFormPage& operator=(const SPWFormPage&) = delete;

    // The page: what the screen's createView() answers.
    QWidget* view() const { return m_view; }
    // Where the parts go: the page itself, or the scrolling content of a scrolling page.
    QWidget* content() const { return m_content; }
    // The scrolling page's view; nullptr for a fixed page.
    FormScrollView* scrollView() const;
    int width() const;

    // A picture across the whole page.
    ArtworkView* addBackground(const QString& image);
    // The sky behind the welcome and login pages.
    static constexpr QLatin1StringView SkyBackground{"Login_667h"};
    // Renders the sky background and the logo of addLogo(…, logoSide) ahead on a worker, for a
    // page about to be built.
    static void prepareSkyAndLogo(int logoSide);
    // The logo, centred, of the given side.
    QLabel* addLogo(int top, int side);
    // A line across the page, centred.
    Label* addCentredLine(const QString& text, const QFont& font, const QColor& color, int top,
                          int height);
    // The heading at the top left and a grey note under it; answers the note.
    Label* addHeading(const QString& heading, const QString& note);
    // The same heading on any widget of the page's width (a table's header, say).
    static Label* addHeading(QWidget* parent, const QString& heading, const QString& note);

    // The white rounded look of cards and card-like rows.
    static void styleCard(QWidget* card, const QColor& border = cardBorderColor());
    // A card for `rows` field rows, `margin` in from both sides; the fields added next fill it
    // from the top.
    QWidget* addCard(int margin, int top, int rows, const QColor& border = cardBorderColor());
    // The next row of the card: its icon, then a new field of type F that stops `reserve` short
    // of the card's right padding, leaving room for an accessory.
    template <class F>
    F* addField(const QString& icon, const QString& placeholder, int reserve = 0) {
        auto* field = new F(m_card);
        placeField(field, icon, placeholder, reserve);
        return field;
    }
    // A new widget of type W at the right end of the last field's row.
    template <class W>
    W* addAccessory(int width) {
        auto* accessory = new W(m_card);
        placeAccessory(accessory, width);
        return accessory;
    }

    // The main action, `margin` in from both sides, in the main button's own font.
    SPWBlueButton* addMainButton(const QString& title, int margin, int top);
    // A grey question that ends just before its link; the question starts at `questionLeft`.
    Button* addPrompt(const QString& question, const QString& link, const QRect& linkFrame,
                      int questionLeft);

private:
    void placeField(TextField* field, const QString& icon, const QString& placeholder, int reserve);
    void placeAccessory(QWidget* accessory, int width);
    // A part was added: a scrolling page's content grows to hold it.
    void added();

    QWidget* m_view = nullptr;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_card;
    int m_nextRowTop = 0;
    int m_lastRowTop = 0;
};
