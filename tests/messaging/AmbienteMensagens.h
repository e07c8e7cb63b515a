#pragma once
#include "AmbienteApp.h"
#include "messaging/MensagensRede.h"

#include <QStringList>
#include <memory>
#include <vector>

class TBuffer;

// AmbienteApp with the messaging's own state fresh: its settings, no model
// and nobody to end the program on a stop request.
class AmbienteMensagens : public AmbienteApp {
protected:
    void SetUp() override;
    void TearDown() override;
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
