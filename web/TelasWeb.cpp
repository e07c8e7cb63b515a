#include "web/TelasWeb.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/VekError.h"
#include "web/TelaAgendaWeb.h"
#include "web/TelaChamadasWeb.h"
#include "web/TelaEventosWeb.h"
#include "web/TelaInformacoesWeb.h"
#include "web/TelaLigacoesWeb.h"
#include "web/TelaProgramacoesWeb.h"
#include "web/TelaTarifacaoWeb.h"

namespace {

const QString Atualizar = QStringLiteral("ATUALIZAR");
const QString Salvar = QStringLiteral("SALVAR");
const QString Enviar = QStringLiteral("ENVIAR");
const QString Apagar = QStringLiteral("APAGAR");

// The call lists: every call, or the user's own extension's (forced by the
// dispatch); deleting needs the right to every call.
DireitosTelaWeb listaChamadas()
{
    return {{Atualizar, {{DireitoChamadasTodas, AcaoAbrir}, {DireitoChamadasRamal, AcaoAbrir}}},
            {Apagar, {{DireitoChamadasTodas, AcaoApagar}}}};
}

// The phone book under either contacts right.
DireitosTelaWeb agenda()
{
    return {{Atualizar, {{DireitoRegistrosComuns, AcaoAbrir}, {DireitoContatosParticulares, AcaoAbrir}}}};
}

} // namespace

QList<TTelaWeb> TelasServidorWeb()
{
    return {
        {QStringLiteral("CHAMADAS"), listaChamadas(), [](TRequisicaoWeb& r) { ProcessaChamadasWeb(r, Clock::today()); }},
        {QStringLiteral("TARIFACAO"), listaChamadas(), ProcessaTarifacaoWeb},
        {QStringLiteral("PROGRAMACOES"),
         {{Atualizar, {{DireitoProgramacao, AcaoAbrir}}},
          {Salvar, {{DireitoProgramacao, AcaoAlterar}}},
          {Enviar, {{DireitoProgramacao, AcaoAlterar}}}},
         [](TRequisicaoWeb& r) { ProcessaProgramacoesWeb(r, AmbienteProgramacoesPrograma()); }},
        // As the desktop's window: the PBX information under the settings right.
        {QStringLiteral("INFORMACOES"),
         {{Atualizar, {{DireitoConfiguracoes, AcaoAbrir}}}, {Salvar, {{DireitoConfiguracoes, AcaoAlterar}}}},
         [](TRequisicaoWeb& r) {
             if (!Vek)
                 throw VekError(QStringLiteral("Nenhuma central carregada."));
             ProcessaInformacoesWeb(r, Vek->Pabx);
         }},
        {QStringLiteral("AGENDA"), agenda(), ProcessaAgendaWeb},
        {QStringLiteral("CONTATOS"), agenda(), ProcessaContatosWeb},
        // Deleting also needs the desktop's right to delete events, so the
        // web never deletes what the events window refuses.
        {QStringLiteral("EVENTOS"),
         {{Atualizar, {{DireitoEventos, AcaoAbrir}}},
          {Apagar, {TExigenciaWeb{{DireitoEventos, AcaoAbrir}, {DireitoAcessos, AcaoApagar}}}}},
         ProcessaEventosWeb},
        {QStringLiteral("LIGACOES"), {{Atualizar, {{DireitoChamadasAndamento, AcaoAbrir}}}},
         [](TRequisicaoWeb& r) { ProcessaLigacoesWeb(r, Clock::now()); }},
    };
}
