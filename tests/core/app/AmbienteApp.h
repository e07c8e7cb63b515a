#pragma once
#include "core/app/Servicos.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A program state of its own for one test: a settings file in a temporary
// folder, a TVek installed as the global, fresh services and station-link
// settings, and scripted message boxes.
class AmbienteApp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A TVek on the test's settings file with these arguments (its own path first).
    void CriaVek(const QStringList& Parametros = {QStringLiteral("vek")});
    QString ArquivoIni() const { return dir.filePath(QStringLiteral("Vek.ini")); }
    // Opens an SQLite BASEVEK in the test's folder.
    void AbreBancoTeste();

    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<ServicosScope> servicos;
    std::unique_ptr<ScriptedMessages> msgs;
};
