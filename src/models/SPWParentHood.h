#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The kinds of family relation (father, mother, grandparents…) as the server defines them, for
// the whole process: the title of a relation id and the pickers in which a parent chooses one.
// The list is fetched when the cache is created and again on every getParentHood(). Main thread
// only, except sharedInstance().
class SPWParentHood : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    // The picked title and the relation's id as the server sent it (number or text).
    using RelationPicked = std::function<void(const QString& title, const QJsonValue& relationId)>;

    // Created on first use from any thread; creating it fetches the list.
    static SPWParentHood* sharedInstance();
    // Tests start each case without a cache; a reply for the old one is dropped.
    static void resetSharedInstance();

    // The list as the server sent it, elements with "id" and "title"; nothing until a fetch
    // succeeded.
    const std::optional<QJsonArray>& parentHood() const { return m_parentHood; }
    const Callback& callback() const { return m_callback; }

    // Calls `block` at once when a list is cached, makes it the one listener (an empty block
    // removes the listener) and fetches the list again; the listener runs when it arrives.
    void getParentHood(Callback block);

    // The title of the first relation whose id equals `relationId` by kind and value, so the
    // number 1 and the text "1" are different ids. The empty text when none matches.
    QString nameForRelationId(const QJsonValue& relationId) const;
    QStringList relationTitles() const;

    // Bottom-sheet pickers titled "选择一个身份"; the callback runs only when a row that has a
    // relation behind it is confirmed, never on cancel.
    // Every relation of the list.
    void showSelectRelation(QWidget* origin, RelationPicked callback);
    // "爸爸" and "妈妈", answered with the ids of the list's first two relations.
    void showSelectParent(QWidget* origin, RelationPicked callback);
    // The list without "爸爸" when the father is taken and without "妈妈" when the mother is.
    void showChildRelation(QWidget* origin, RelationPicked callback, bool father, bool mother);

private:
    SPWParentHood();
    void startFirstFetch();
    // Rows and relations come from one snapshot, so a list that arrives while the sheet is up
    // cannot shift the ids under the rows.
    static void showPicker(QWidget* origin, const QStringList& rows, const QJsonArray& relations,
                           RelationPicked callback);

    std::optional<QJsonArray> m_parentHood;
    Callback m_callback;
};
