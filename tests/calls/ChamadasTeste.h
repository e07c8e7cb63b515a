#pragma once
#include "BancoTeste.h"
#include "calls/Chamada.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include <QDateTime>
#include <QList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

// One database per test, on each engine, with the call tables created, a TVek
// whose database folder is the test's, a fixed clock and scripted messages.
class ChamadasParam : public BancoParam {
protected:
    void SetUp() override;
    void TearDown() override;

    // A finished call of the given type, number, start and duration.
    static TChamada chamada(quint8 tipo, const QString& numero, const QDateTime& inicio, qint64 duracao = 60,
                            quint16 ramal = 10);
    // Stores a call whatever the settings; returns its code.
    qint32 grava(TChamada c);
    // Codes of the rows a statement selects, in code order.
    static QList<int> codigos(const QString& where = {}, const QVariantMap& valores = {});
    static int conta(const QString& tabela);

    QDateTime agora{QDate(2024, 3, 31), QTime(12, 0)};
    QTemporaryDir config;
    std::unique_ptr<ScriptedMessages> mensagens;
    std::unique_ptr<VekScope> vek;
};
