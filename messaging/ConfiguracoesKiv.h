#pragma once
#include "core/app/Fonte.h"
#include "core/app/ServicosMensagens.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// The messaging and station-network settings (subkey "\KIV" of the
// instance's key, so that each instance keeps its own). The addresses, ports
// and times of the station link itself live in the link's ConfigRede() and
// are loaded and saved here with the rest; those the communication window
// edits are the TConfigEstacao part.
struct TRKiv : TConfigEstacao {
    bool Carregado = false;
    QString ApelidoCliente;
    bool MostrarPopup = true;
    bool ReproduzirSons = true;
    int TempoAtualizacao = 5000;    // ms
    // Below it a stored time is refused (the default stays meanwhile).
    static constexpr int TempoAtualizacaoMinimo = 1000;
    QString NomeComputador;
    TRFonte Fonte;
    TRFonte FontePadrao;            // the font before the settings were read
    // Stations whose request to stop this program is obeyed (addresses);
    // none by default.
    QStringList EstacoesConfiaveis;
    // The key those stations share to sign a stop request; empty: none is
    // obeyed nor sent. Never traced nor shown.
    QString ChaveEncerramento;
    // This start of the program on its computer: 1 the ordinary one, 2-4 the
    // numbered ones (MULTI2-MULTI4), which share the computer's address.
    int Instancia = 1;
    // Stored values that could not be read (of another type, out of range),
    // with the default kept instead: saved again only once the field holds
    // another value.
    QHash<QString, QVariant> NaoLidos;
};

TRKiv& Kiv();

// A station of the messaging: its computer's address, and for a numbered
// instance of the program "#" and its number ("10.0.0.5#2"), so that two
// instances on one computer are two stations.
QString EnderecoEstacao(const QString& IP, int Instancia);
QString IPDaEstacao(const QString& Estacao);
int InstanciaDaEstacao(const QString& Estacao);
// This station.
QString EstacaoLocal();

// The registry key of these settings for the running instance.
QString ChaveKiv();
// Defaults, then the stored values, then the messaging model with this
// station and the channel "Principal". A value that cannot be read keeps its
// default and is named in the log.
void CarregaConfiguracoesKiv();
// Writes the settings (only when they were loaded).
void GravaConfiguracoesKiv();
// Writes them and frees the model (the end of the program).
void SalvaConfiguracoesKiv();
