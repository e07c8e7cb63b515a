/*
 * Builds the report name lookups and the call-report context from the global Vek state, the
 * logged-on user and the contact list. Each lambda reads that state when it is called, not when it
 * is built, so later changes to the programming are seen.
 */
#include "reports/NomesVek.h"
#include "calls/FiltroChamadas.h"
#include "contactlist/ListaContatos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "programming/NumeracaoPabx.h"

TNomesRelatorio NomesDoVek(TModoNomes Modo)
{
    TNomesRelatorio n;
    n.Modo = Modo;
    n.DescricaoRamal = [](quint16 i) {
        // Returns empty text when there is no Vek or the index is past the extensions, instead of
        // reading outside the array.
        return Vek && i < Pabx::Ramais ? Vek->Pabx.Programacoes.Ramais[i].fsDescricao.texto().trimmed() : QString();
    };
    n.RamalFlexivel = [](quint16 i) { return RamalFlexivel(i); };
    n.RamalFisico = [](const QString& t) { return RamalFisico(t); };
    n.NomeContato = [](const QString& numero) {
        // An empty number skips the contact lookup.
        const TContato* c = numero.isEmpty() ? nullptr : ListaContatos().LocalizaTelefone(numero, false, -1);
        return c ? c->NOME : QString();
    };
    n.NomeSenha = [](int s) {
        return Vek && s >= 0 && s < Pabx::Usuarios ? Vek->Pabx.Programacoes.Usuarios[s].fsNome.texto().trimmed()
                                                     : QString();
    };
    return n;
}

TContextoRelChamadas ContextoDoVek()
{
    TContextoRelChamadas c;
    c.Hoje = Clock::today();
    // Uses the user's extension, else the station's; 0xFFFF when there is neither.
    c.RamalUsuario = UsuarioAtual ? UsuarioAtual->Ramal : quint16(Vek ? Vek->Ramal : 0xFFFF);
    c.TodosRamais = VerificaPermissao(DireitoChamadasTodas, AcaoAbrir);
    c.RamalFisico = [](const QString& t) { return RamalFisico(t); };
    c.FiltroDepartamento = [](const QString& nome, QString& texto, QVariantMap& valores) {
        MontaFiltroDepartamento(nome, -1, texto, valores);
    };
    return c;
}
