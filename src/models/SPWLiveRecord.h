#pragma once

#include "platform/foundation/JsonModel.h"

#include <QMetaType>
#include <QStringList>

// One daily life record of one child: the kind ("1" water, "2" toilet, "3" nap, "4" to "8" the
// meals) and its value, with the texts and image names every life-record screen shows for them.
// Values travel as text; kinds are read by their integer value, so "04" is breakfast.
class SPWLiveRecord {
    SPW_PROPERTY(OptionalString, recordID, setRecordID)
    SPW_PROPERTY(OptionalString, childID, setChildID)
    SPW_PROPERTY(OptionalString, condition, setCondition) // the value of kinds 2 to 8
    SPW_PROPERTY(OptionalString, count, setCount)         // cups of water, kind 1
    SPW_PROPERTY(OptionalString, type, setType)

public:
    static constexpr const char* modelName = "SPWLiveRecord";
    static const QList<JsonModel::Field<SPWLiveRecord>>& jsonFields();

    // The toilet values. The class entry sends these codes and the server stores them, so the
    // entry and every display read them from this one table.
    struct ToiletOption {
        int code;
        QString text;
        QString imageName;
    };
    enum ToiletCode { ToiletNormal = 0, ToiletDiarrhoea = 1, ToiletNone = 2 };
    // In the order the entry row offers them: none, normal, diarrhoea.
    static const QList<ToiletOption>& toiletOptions();
    // The option a stored condition names (its exact decimal text); an unknown or missing code
    // reads as none, as the entry loads it.
    static const ToiletOption& toiletOption(const OptionalString& condition);

    // A record of the given kind with nothing else set.
    static std::shared_ptr<SPWLiveRecord> liveRecordWithType(const QString& type);
    // One empty record per kind in display order: 4, 5, 6, 3, 7, 8, 1, 2.
    static QList<std::shared_ptr<SPWLiveRecord>> localLiveRecord();

    // Whether the record holds its kind's own value: the count of water, the condition of every
    // other kind.
    bool hasValue() const;
    // The key under which the kind keeps its value: "count" for water, else "condition".
    static QString valueKey(int kind);

    QString typeString() const;      // name of the kind, "" for an unknown kind
    QString recordImageName() const; // icon of the kind, "" for an unknown kind
    QString countString() const;     // display text of the value
    // Image marking the chosen value; nil for water, which has none, "" for an unknown kind.
    OptionalString countImage() const;
    // Every icon countImage() gives a meal or a snack, for drawing them ahead.
    static QStringList mealImages();

    int kind() const; // the kind's integer value, 0 when none
};

Q_DECLARE_METATYPE(std::shared_ptr<SPWLiveRecord>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<SPWLiveRecord>>)
