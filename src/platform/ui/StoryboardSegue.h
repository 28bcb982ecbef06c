#pragma once

#include <QString>

class ViewController;

// A transition by identifier from one screen to a new one, handed to the source's
// prepareForSegue() before the destination is shown.
class StoryboardSegue {
public:
    StoryboardSegue(QString identifier, ViewController* source, ViewController* destination)
        : m_identifier(std::move(identifier))
        , m_source(source)
        , m_destination(destination) {}

    const QString& identifier() const { return m_identifier; }
    ViewController* source() const { return m_source; }
    ViewController* destination() const { return m_destination; }

private:
    QString m_identifier;
    ViewController* m_source;
    ViewController* m_destination;
};
