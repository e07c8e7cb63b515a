#pragma once
#include "core/app/Inicializacao.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "platform/Registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The main window started for real on a settings file and an SQLite database
// of the test's own.
class JanelaPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        anterior = Vek;
        Vek = nullptr;
    }
    void TearDown() override
    {
        janela.reset();
        FechaBanco();
        Vek = anterior;
    }
    TInicializacao::Resultado inicia(const QStringList& parametros = {QStringLiteral("vek")})
    {
        // "O que mudou?" opens a moment after the start, waiting for its
        // answer, whenever the version history lies beside the test program
        // (another test target puts it there): not in these tests.
        {
            const QString ini = dir.filePath(QStringLiteral("Vek.ini"));
            const QString chave = TVek(ini, parametros).ChaveRegistro() + QStringLiteral("\\Alteracoes");
            Registry r(ini);
            if (!r.valueExists(chave, QStringLiteral("Mostrar")))
                r.writeInteger(chave, QStringLiteral("Mostrar"), 0);
            r.sync();
        }
        janela = std::make_unique<TfrmVEK>(dir.filePath(QStringLiteral("Vek.ini")), parametros);
        janela->MostrarSplash = false;
        janela->Sair = [s = saidas] { ++*s; };
        janela->IniciaBancoPersonalizado = [this] {
            const QString pasta = dir.filePath(QStringLiteral("DADOS"));
            QDir().mkpath(pasta);
            AbreBanco(pasta, ConfigBanco{});
            AtualizaTabelasBanco();
            if (noBanco)
                noBanco();
            return true;
        };
        return janela->Inicia();
    }
    QTemporaryDir dir;
    ScriptedMessages msgs;
    ServicosScope servicos;
    RegistroPrincipalScope registro;
    std::unique_ptr<TfrmVEK> janela;
    // Runs in the database step, once the database is open.
    std::function<void()> noBanco;
    TVek* anterior = nullptr;
    std::shared_ptr<int> saidas = std::make_shared<int>(0);
};
