#pragma once
#include "core/app/ListaCanais.h"
#include "core/app/ListaClientes.h"
#include "core/app/Mensagem.h"

#include <QString>
#include <QStringList>

// The messaging state of this station: the known stations (this one first),
// the channels, the channels joined and the one being shown.
struct TModeloKiv {
    TListaClientes Clientes;
    TListaCanais Canais;
    QStringList CanaisAbertos;
    QString CanalAtual;
};

inline const QString CanalPrincipal = QStringLiteral("Principal");

// nullptr until the messaging settings are loaded.
TModeloKiv* ModeloKiv();
// This station (nickname, address, font of the settings, status 1) and the
// channel "Principal" with this station as member, joined and current.
void CriaModeloKiv();
void LiberaModeloKiv();

// Files a message: dropped when its channel is not joined; kept with the
// channel's messages; shown at the end of the pane when it is the current channel,
// and a chat text brings the window up when the settings ask for it.
void RecebeMensagemKiv(TMensagem Mensagem);
// A message of this station (its address, now), filed like a received one.
void CriaMensagemLocal(bool Sistema, const QString& Texto, const QString& Canal);
