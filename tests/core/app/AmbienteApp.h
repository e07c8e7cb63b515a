#pragma once
#include "core/app/MensagensRede.h"
#include "core/app/Servicos.h"
#include "core/link/Buffer.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A program state of its own for one test: a settings file in a temporary
// folder, a TVek installed as the global, fresh services and messaging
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

// The station messages of a test: the frames sent are kept, the frame being
// handled comes from Origem, presence answers go out at once. The link as it
// was comes back at the end.
class EstacoesGravadas {
public:
    EstacoesGravadas();
    ~EstacoesGravadas();
    EstacoesGravadas(const EstacoesGravadas&) = delete;
    EstacoesGravadas& operator=(const EstacoesGravadas&) = delete;

    std::vector<std::unique_ptr<TBuffer>> Enviados;
    QString Origem = QStringLiteral("10.0.0.2");
    QStringList Log;

private:
    TLigacaoEstacoes anterior_;
};

// A station's presence record.
QByteArray RegistroEstacao(const QString& Apelido, const QString& Endereco, quint8 Status);
