#pragma once
#include "core/state/ConfPontos.h"
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class TfrmComunicacao;

// One report plug-in as the main window's menu shows it.
struct TItemRelatorio {
    int Numero = 0;
    QString Titulo;
    QString Categoria;
};

// What the program's core calls in billing, call control and the reports.
// Filled by that subsystem; an empty entry is a feature that is not there.
struct TServicosTarifacao {
    // Start-up and shutdown.
    std::function<void()> CarregaRelatoriosDLL;
    std::function<void()> LiberaRelatorios;
    std::function<void()> IniciaTarifacao;
    // The database's parts of CarregaRelatoriosDLL and IniciaTarifacao, alone
    // (a database opened after the start went on without it).
    std::function<void()> AtualizaChavesRelatorios;
    std::function<void()> IniciaTarifacaoNoBanco;
    std::function<void()> IniciaControles;
    // Call control into the communication object (its control timer and the
    // PBX's acknowledgements of the cuts), once it exists.
    std::function<void(TfrmComunicacao&)> LigaComunicacao;

    // Report plug-ins, in list order; running one with the logged-on user's
    // code (-1 nobody).
    std::function<std::vector<TItemRelatorio>()> Relatorios;
    std::function<void(int Numero, int CodigoUsuario)> ExecutaRelatorio;

    // Windows.
    std::function<void()> MostraTarifacao;
    // After calls are stored: the billing window's list, when it shows.
    std::function<void()> AtualizaTelaTarifacao;
    // The billing list of the billing window: its condition, order and
    // complete SELECT, with the values bound under their placeholders.
    std::function<void(const QString& Condicao, const QString& Ordem, const QString& SQL, const QVariantMap& Valores)>
        MostraRelTarifacao;
    // One user's time sheet under the time-clock window's filter.
    std::function<void(const TRConfPontos& Filtro)> ImprimePontosUsuario;
    // The contact editor's "&Imprimir": the contacts it browses, or one
    // contact's attendances.
    std::function<void()> MostraRelContDados;
    std::function<void(qint32 Contato)> MostraRelContAtendimento;

    // Reloads after another station changed a row (each re-sorts its list).
    std::function<void(int Codigo)> AtualizaTarifa;
    std::function<void(int Codigo)> AtualizaControle;
    std::function<void(int Codigo)> AtualizaOperadora;

    // A tariff-update text file into the carrier, tariff and holiday tables;
    // throws on failure.
    std::function<bool(const QString& Arquivo)> ImportaTarifacao;
};
