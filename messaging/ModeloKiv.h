#pragma once
#include "core/link/Buffer.h"
#include "messaging/FiltroEstacoes.h"
#include "messaging/ListaCanais.h"
#include "messaging/ListaClientes.h"
#include "messaging/Mensagem.h"

#include <QHash>

#include <QString>
#include <QStringList>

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
    // Private conversations offered by stations not yet known from their
    // presence (the frame and when it came, by station): opened when the
    // presence comes within EsperaConversaMs, at most MaximoConversasEsperando.
    struct ConversaEsperando {
        TBuffer Quadro{true, 0xA0};
        qint64 Recebida = 0;
    };
    static constexpr int MaximoConversasEsperando = 16;
    static constexpr qint64 EsperaConversaMs = 30000;
    QHash<QString, ConversaEsperando> ConversasEsperando;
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
// channel's messages (the oldest go beyond TFiltroEstacoes::MaximoMensagensCanal); shown at the end of the pane when it is the current channel,
// and a chat text of a station known from its presence brings the window up
// when the settings ask for it.
void RecebeMensagemKiv(TMensagem Mensagem);
// A message of this station (its address, now), filed like a received one.
void CriaMensagemLocal(bool Sistema, const QString& Texto, const QString& Canal);
