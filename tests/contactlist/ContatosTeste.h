#pragma once
#include "BancoTeste.h"
#include "platform/Messages.h"
#include <QVariantMap>
#include <memory>

// One database per test, on each engine, with the contact tables and scripted messages.
class ContatosParam : public BancoParam {
protected:
    void SetUp() override;
    void TearDown() override;

    // Inserts a CONTATOS row from column -> value.
    static void insere(const QVariantMap& colunas);
    static QList<int> codigos(const QString& sql, const QVariantMap& valores = {});

    std::unique_ptr<ScriptedMessages> mensagens;
};
