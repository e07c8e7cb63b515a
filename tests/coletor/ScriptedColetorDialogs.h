#pragma once
#include "ColetorDialogs.h"
#include "PortSettings.h"

#include <QStringList>
#include <deque>
#include <functional>

// Answers the window's dialogs from a script and keeps every error shown.
// A dialog with no answer left is cancelled.
class ScriptedColetorDialogs : public ColetorDialogs {
public:
    std::deque<QString> saveAnswers;
    std::deque<std::function<void(PortSettings&)>> portAnswers;
    QStringList errors;
    int saveAsked = 0;
    int portAsked = 0;

    void showError(QWidget*, const QString& text) override { errors.append(text); }

    QString askSaveFileName(QWidget*) override
    {
        ++saveAsked;
        if (saveAnswers.empty())
            return {};
        QString name = saveAnswers.front();
        saveAnswers.pop_front();
        return name;
    }

    bool editPortSettings(QWidget*, PortSettings& settings) override
    {
        ++portAsked;
        if (portAnswers.empty())
            return false;
        portAnswers.front()(settings);
        portAnswers.pop_front();
        return true;
    }
};
