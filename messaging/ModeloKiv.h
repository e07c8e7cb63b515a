#pragma once
#include "core/link/Buffer.h"
#include "messaging/FiltroEstacoes.h"
#include "messaging/ListaCanais.h"
#include "messaging/ListaClientes.h"
#include "messaging/Mensagem.h"

#include <QHash>
#include <QObject>

#include <QString>
#include <QStringList>
#include <vector>

// The messaging state of this station: the known stations (this one first),
// the channels, the channels joined and the one being shown.
struct TModeloKiv {
    TListaClientes Clientes;
    TListaCanais Canais;
    QStringList CanaisAbertos;
    QString CanalAtual;
    // What the other stations may make this one keep or answer.
    TFiltroEstacoes Filtro;
    // A presence answer is waiting for its pause: requests meanwhile get that one.
    bool AnuncioPendente = false;
    // The window's lists to rebuild, once for a run of messages.
    struct AtualizacaoJanela {
        bool Clientes = false;
        bool Canais = false;
        bool Mensagens = false;
        bool Agendada = false;
    } Atualizacao;
    // What waits a moment (a presence answer, the window's rebuild) goes
    // with the model, and never reaches the next one.
    QObject Adiadas;
    // Channels offered by stations not yet known from their presence,
    // which may be a moment behind them (the frames and when they came, by
    // station, in order): taken when the presence comes within
    // EsperaPresencaMs. At most MaximoQuadrosEsperando frames of
    // MaximoEstacoesEsperando stations wait, the oldest going first.
    struct QuadroEsperando {
        TBuffer Quadro{true, 0xA0};
        qint64 Recebido = 0;
    };
    static constexpr int MaximoEstacoesEsperando = 16;
    static constexpr int MaximoQuadrosEsperando = 8;
    static constexpr qint64 EsperaPresencaMs = 30000;
    QHash<QString, std::vector<QuadroEsperando>> EsperandoPresenca;
    // When this station last asked for the presences of a station it did not know.
    qint64 UltimoPedidoDesconhecida = -1;
    // The time stamp of the last stop request obeyed (at first, when the
    // model was made): an older one is a replay.
    qint64 UltimoEncerramento = 0;
};

inline const QString CanalPrincipal = QStringLiteral("Principal");

// nullptr until the messaging settings are loaded.
TModeloKiv* ModeloKiv();
// This station (nickname, address, font of the settings, status 1) and the
// channel "Principal" with this station as member, joined and current.
void CriaModeloKiv();
void LiberaModeloKiv();

// Files a message: dropped when its channel is not joined; kept with the
// channel's messages (within TFiltroEstacoes's ceilings: one station's lines
// push out only its own, those of the stations not listed only theirs, a
// full channel those of stations listed later; what they take is traced and
// told in the channel); shown at the end of the pane when it is the current
// channel, and a chat text brings the window up when the settings ask for it.
void RecebeMensagemKiv(TMensagem Mensagem);
// A message of this station (its address, now), filed like a received one.
void CriaMensagemLocal(bool Sistema, const QString& Texto, const QString& Canal);
