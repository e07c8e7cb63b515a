#pragma once
#include "calls/Chamada.h"
#include <functional>

class TListaChamadas;

// What the call log needs of libraries that build on it (classification and
// rating, recording, windows). Those libraries link this one, so they install
// their functions here at start-up; an empty function is skipped.
struct TServicosChamada {
    // Duration, end, category, destination and step of a call (classification).
    std::function<void(TChamada&)> AtualizaDadosChamada;
    // Rates a call with the global tariff list: sets Tarifa and Custo and returns
    // the tariff code (-1 none). Throws VekError when the rating fails.
    std::function<qint32(TChamada&)> TarifaLigacao;
    // Category of a dialled number, with its carrier and area code (the upgrade
    // re-categorises old outgoing rows with it).
    std::function<quint8(const QString& numero, quint8& operadora, quint8& ddd)> CategoriaNumero;
    // Stops and saves the recording of a call about to be stored.
    std::function<void(TChamada&)> ParaGravacaoChamada;
    // Stores the recording of a call under its code (-1 when it was not stored).
    std::function<void(qint32 codigo, TChamada&)> SalvaVozChamada;
    // Refreshes the open call views after a store.
    std::function<void()> AtualizaVisoesChamadas;
    // Rewrites the live text export after a live call leaves the list.
    std::function<void(const TListaChamadas&)> SalvaLigacoes;
    // The wait window while a long purge runs, and its end.
    std::function<void(const QString& texto)> MostraEspera;
    std::function<void()> FechaEspera;
};

// The one set in use.
TServicosChamada& ServicosChamada();

// Installs a set for the lifetime of a scope (tests) and puts the old one back.
class ServicosChamadaScope {
public:
    explicit ServicosChamadaScope(TServicosChamada servicos);
    ~ServicosChamadaScope();
    ServicosChamadaScope(const ServicosChamadaScope&) = delete;
    ServicosChamadaScope& operator=(const ServicosChamadaScope&) = delete;

private:
    TServicosChamada anterior_;
};
