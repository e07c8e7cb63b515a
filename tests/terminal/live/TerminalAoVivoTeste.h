#pragma once
#include "BancoTeste.h"
#include "QuadrosTerminal.h"
#include "calls/ServicosChamada.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

#include "AmbienteTarifacao.h"

// The live terminal on a database of its own (each engine), with the call
// tables, a PBX of 4 trunks and 300 extensions, a fake clock and scripted
// messages; frames are fed straight to the handlers.
class TerminalAoVivoParam : public BancoParam {
protected:
    void SetUp() override;
    void TearDown() override;

    void estado(quint16 ramal, quint8 estado, quint8 sub, quint8 linha = 255, quint16 ramalA = 255,
                quint8 codigo = 255);
    void troncos(std::initializer_list<int> estados);
    void bina(quint8 tronco, const QString& numero);
    void progresso(quint8 tronco, quint8 fase);
    void avanca(int segundos) { agora = agora.addSecs(segundos); }
    // A call from Numero answered at Ramal on Tronco (of the 4), followed live
    // for Segundos until the extension hangs up: its start.
    QDateTime recebidaAoVivo(quint16 Ramal, quint8 Tronco, const QString& Numero, int Segundos);

    struct Linha {
        int tipo;
        int ramal;
        int tronco;
        QString numero;
        QDateTime inicio;
        int duracao;
    };
    // Rows of CHAMADAS in code order.
    static QList<Linha> chamadas();

    QDateTime agora{QDate(2024, 3, 31), QTime(10, 0)};
    QTemporaryDir config;
    std::unique_ptr<ScriptedMessages> mensagens;
    std::unique_ptr<VekScope> vek;
    std::unique_ptr<AmbienteTarifacao> tarifacao;
    std::unique_ptr<ServicosChamadaScope> servicos;
};
