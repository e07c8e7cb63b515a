/*
 * Fills the billing entries of the core service table with lambdas that forward to this module's
 * functions and global lists, then installs call classification. Each lambda reaches the lists
 * only when it is called.
 */
#include "billing/RegistroServicos.h"
#include "billing/ControlaChamada.h"
#include "billing/CortesChamadas.h"
#include "billing/ImportaTarifacao.h"
#include "billing/ListaControles.h"
#include "billing/ListaOperadoras.h"
#include "billing/ListaTarifas.h"
#include "billing/Tarifacao.h"
#include "billing/classify/ClassificaChamada.h"
#include "core/app/Servicos.h"
#include "core/link/FormComunicacao.h"
#include "core/util/TimerTarefa.h"

void RegistraServicosTarifacao()
{
    TServicosTarifacao& f = Servicos().Tarifacao;
    f.IniciaTarifacao = [] { IniciaTarifacao(); };
    f.IniciaTarifacaoNoBanco = [] { IniciaTarifacaoNoBanco(); };
    f.AtualizaTarifa = [](int Codigo) {
        ListaTarifas->AtualizaTarifa(Codigo);
        // The list is sorted again after one tariff is reloaded, because its order is what
        // OrdenaTarifas sets.
        ListaTarifas->OrdenaTarifas();
    };
    f.AtualizaOperadora = [](int Codigo) { ListaOperadoras->AtualizaOperadora(Codigo); };
    f.IniciaControles = [] { IniciaControles(); };
    f.AtualizaControle = [](int Codigo) { ListaControles->AtualizaControle(Codigo); };
    f.ImportaTarifacao = [](const QString& Arquivo) { return ImportaTarifacaoComAviso(Arquivo); };
    f.LigaComunicacao = [](TfrmComunicacao& c) {
        // The call rules: the first look 10 s after start-up, then every second.
        QTimer* controles = CriaTimerTarefa(c, [](QTimer& t) {
            // The first tick comes 10000 ms after start (below), and it shortens the interval to
            // 1000 ms for every tick after it.
            t.setInterval(1000);
            SemFalhas(ControlaChamadas);
        });
        controles->start(10000);
    };
    // Every call the log stores from now on is classified and rated.
    InstalaServicosClassificacao();
}
