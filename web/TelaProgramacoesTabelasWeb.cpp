// The paged tabs "TABELAS" (blocked carriers, special numbers, blocked
// prefixes, private access codes) and "ENC_CALL" (automatic forwardings and
// call-back entries) of the programming screen.
#include "pbx/Codificacao.h"
#include "core/util/Util.h"
#include "platform/VekError.h"
#include "programming/commands/ComandosTabelas.h"
#include "programming/extcommands/CodigoParticular.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "web/TelaProgramacoesAbaWeb.h"

#include <tuple>
#include <utility>

// Tabelas binds the tab name to its refresh, save and build functions and to the text that heads
// the reasons when sending fails. EncCall below has the same shape.
const TAbaWeb TAbasTabelasWeb::Tabelas{"TABELAS", atualizaTabelas, salvaTabelas, constroiTabelas,
                                       "Erro ao enviar as programações gerais.\r\nMotivo(s):"};
const TAbaWeb TAbasTabelasWeb::EncCall{"ENC_CALL", atualizaEncCall, salvaEncCall, constroiEncCall,
                                       "Erro ao enviar as programações de encaminhamento e call back.\r\nMotivo(s):"};

namespace {

// The lists of the tab: TIPO, its page field, its page-count field, the
// prefix of its page line's control.
struct ListaTabelaWeb {
    const char* Tipo;
    const char* Pagina;
    const char* Paginas;
    const char* Controle;
    // Tamanho is the entry count of the stored list. It bounds both paging and reads: Pabx::Tabela
    // for the three tables and Pabx::UsuariosUsados for private codes.
    int Tamanho;
};
// The order matters. atualizaTabelas tells lists apart by comparing Tipo pointers with entries 0,
// 1 and 2, and salvaTabelas picks each page by index 0 to 3.
const ListaTabelaWeb ListasTabelasWeb[] = {
    {"OPERADORA", "PAGINA_OP", "NUM_MAX_PAGINAS_OP", "ePaginaOp", Pabx::Tabela},
    {"ESPECIAIS", "PAGINA_ESP", "NUM_MAX_PAGINAS_ESP", "ePaginaEsp", Pabx::Tabela},
    {"PREFIXO", "PAGINA_PREF", "NUM_MAX_PAGINAS_PREF", "ePaginaPref", Pabx::Tabela},
    {"SENHA", "PAGINA_SENHA", "NUM_MAX_PAGINAS_SENHA", "ePaginaSenha", Pabx::UsuariosUsados},
};

// Gives a two-digit decimal with a leading zero, so 3 gives "03" and 12 gives "12". Wider values
// keep all their digits, so 123 stays "123".
QString d2Tabela(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// A carrier byte of 0 or 255 ends the blocked-carrier list. The same test stops the display and
// ends the list when pages are merged.
bool fimOperadoraWeb(quint8 v)
{
    return v == 0 || v == 255;
}

// A forwarding ends the list when its extension is 0xFF00 or above, or when its high byte is 0xF0
// (0xF000 to 0xF0FF). The number is not looked at.
bool fimEncaminhamentoWeb(const std::pair<quint16, QString>& e)
{
    return e.first >= 0xFF00 || (e.first >> 8) == 0xF0;
}

using CallBackWeb = std::tuple<quint8, quint8, QString>;   // type, carrier, number

// A call-back entry ends the list when its type is 255. This matches the filler CallBackWeb(255,
// 255, "") that salvaEncCall passes to the merge.
bool fimCallBackWeb(const CallBackWeb& e)
{
    return std::get<0>(e) == 255;
}

// A page of a text list: the rows kept, checked as digits.
QList<ShortString<22>> linhasTextoWeb(TAbaProgramacoesWeb& A, const char* campo, const QString& rotulo, int linhas)
{
    // Empty rows are skipped, and so are rows that Confere refuses, so the kept rows close up. For
    // example, digits in rows 0 and 2 with row 1 empty give a result of two items.
    QList<ShortString<22>> r;
    for (int i = 0; i < linhas; ++i) {
        QString t = A.Valor(QString::fromLatin1(campo) + QString::number(i));
        if (!t.isEmpty() && A.Confere(rotulo, t, 5, 0, true))
            r << ShortString<22>(t);
    }
    return r;
}

} // namespace

// Refreshes the page of each list chosen by TIPO from the edit record. Each page's rows are
// blanked first, then entries are written from the page start until the page, the list or its end
// marker runs out.
void TAbasTabelasWeb::atualizaTabelas(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações gerais.\r\nErro: "), [&] {
        const TRProgramacoes& e = A.Ed();
        const QString tipo = A.Valor(QStringLiteral("TIPO"));
        A.Form();
        for (const ListaTabelaWeb& l : ListasTabelasWeb) {
            // TIPO "0" refreshes all four lists; any other value refreshes only the list whose
            // Tipo matches it.
            if (tipo != QLatin1String("0") && tipo != QLatin1String(l.Tipo))
                continue;
            const TPaginaListaWeb p = PaginaListaWeb(A, QStringLiteral("NUM_LINHAS"), QString::fromLatin1(l.Pagina),
                                                     l.Tamanho);
            // The page label comes from the page start and row count. With 10 rows starting at
            // entry 20, it reads "03 de " followed by the NUM_MAX_PAGINAS_* field padded the same
            // way.
            A.V(QString::fromLatin1(l.Controle),
                d2Tabela(p.Inicio / p.Linhas + 1) + QStringLiteral(" de ") + d2Tabela(A.Inteiro(QString::fromLatin1(l.Paginas))));
            const auto campo = [](const char* nome, int i) { return QString::fromLatin1(nome) + QString::number(i); };
            const auto entrada = [&](int i) { return size_t(p.Inicio + i); };
            // naLista keeps reads inside the stored array when the last page reaches past Tamanho.
            const auto naLista = [&](int i) { return p.Inicio + i < l.Tamanho; };
            // This comparison is by pointer. l is an element of ListasTabelasWeb, so its Tipo is
            // the very pointer stored in that entry.
            if (l.Tipo == ListasTabelasWeb[0].Tipo) {
                // Every row is blanked first, so the rows after the end marker show nothing left
                // over from an earlier page.
                for (int i = 0; i < p.Linhas; ++i)
                    A.V(campo("eOperadorasBloqueadas", i), QString());
                // The byte is printed as two hex digits, so 0x15 shows as "15". The loop stops at
                // the first 0 or 255.
                for (int i = 0; i < p.Linhas && naLista(i) && !fimOperadoraWeb(e.fbOperadoraBloqueada[entrada(i)]); ++i)
                    A.V(campo("eOperadorasBloqueadas", i),
                        QStringLiteral("%1").arg(e.fbOperadoraBloqueada[entrada(i)], 2, 16, QLatin1Char('0')));
            } else if (l.Tipo == ListasTabelasWeb[1].Tipo || l.Tipo == ListasTabelasWeb[2].Tipo) {
                const bool especiais = l.Tipo == ListasTabelasWeb[1].Tipo;
                const auto& lista = especiais ? e.fsNumerosEspeciais : e.fsPrefixos;
                const char* nome = especiais ? "eNumerosEspeciais" : "ePrefixosBloqueados";
                for (int i = 0; i < p.Linhas; ++i)
                    A.V(campo(nome, i), QString());
                // Text lists stop at their first empty entry, and the rows after it stay blank.
                for (int i = 0; i < p.Linhas && naLista(i) && !lista[entrada(i)].isEmpty(); ++i)
                    A.V(campo(nome, i), lista[entrada(i)]);
            } else {
                // Private codes are not compacted. Each row is the user at Inicio + i, and the
                // code column is filled for every user on the page, whether it has a password or
                // not.
                for (int i = 0; i < p.Linhas && naLista(i); ++i) {
                    A.V(campo("eCodigo", i), FormataNenhum(e.Usuarios[entrada(i)].fbCodigo, true));
                    A.V(campo("eNome", i), QString());
                    A.V(campo("eSenha", i), QString());
                }
                for (int i = 0; i < p.Linhas && naLista(i); ++i) {
                    const TRUsuarioPabx& u = e.Usuarios[entrada(i)];
                    // 0xFFFF marks a user with no password. Such rows keep the blank name and
                    // secret set by the loop above.
                    if (u.fwSenha == 0xFFFF)
                        continue;
                    A.V(campo("eNome", i), u.fsNome);
                    // The password itself is never written back; the row is flagged through
                    // Segredo instead. On save, a value that SegredoMantido accepts keeps the
                    // stored password.
                    A.Segredo(campo("eSenha", i), true);
                }
            }
        }
    });
}

// Checks each list of the posted page and merges it into the edit record. The three compacted
// tables are merged only while A.Motivos is empty. Private codes are built on a copy that is
// committed after FalhaSeMotivos, and then the tab is refreshed.
void TAbasTabelasWeb::salvaTabelas(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações gerais.\r\nMotivo(s):"), [&] {
        TRProgramacoes& e = A.Ed();
        const auto pagina = [&](int l) {
            return PaginaListaWeb(A, QStringLiteral("NUM_LINHAS"), QString::fromLatin1(ListasTabelasWeb[l].Pagina),
                                  ListasTabelasWeb[l].Tamanho);
        };

        // Carriers: the first refused row ends the merge. 0 ends the list in
        // the PBX, so a carrier is 1 to 99.
        const TPaginaListaWeb op = pagina(0);
        // An empty row is skipped, so the carriers after it move up and the list stays packed.
        QList<quint8> operadoras;
        for (int i = 0; i < op.Linhas; ++i) {
            QString t = A.Valor(QStringLiteral("eOperadorasBloqueadas%1").arg(i));
            if (t.isEmpty())
                continue;
            // Short-circuit evaluation stops at the first of the three checks that fails, so that
            // row and every later row are left out.
            if (!A.Confere(QStringLiteral("Operadoras"), t, 5, 0, false)
                || !A.Confere(QStringLiteral("Operadoras"), t, 0, 1, false)
                || !A.Confere(QStringLiteral("Operadoras"), t, 0, 99, false))
                break;
            operadoras << IntParaBcd(t.toInt());
        }
        // A reason from any earlier check leaves the stored list as it was. The merge gets the
        // page, the kept rows, 0 as filler and fimOperadoraWeb as the end test.
        if (A.Motivos.isEmpty())
            e.fbOperadoraBloqueada = MesclaPaginaWeb(e.fbOperadoraBloqueada, op, operadoras, quint8(0), fimOperadoraWeb);

        // Text lists end at the first empty string. This is their end test, and an empty
        // ShortString is their filler.
        const auto vazio = [](const ShortString<22>& s) { return s.isEmpty(); };
        const TPaginaListaWeb esp = pagina(1);
        const auto especiais = linhasTextoWeb(A, "eNumerosEspeciais", QStringLiteral("Números especiais"), esp.Linhas);
        if (A.Motivos.isEmpty())
            e.fsNumerosEspeciais = MesclaPaginaWeb(e.fsNumerosEspeciais, esp, especiais, ShortString<22>(), vazio);
        const TPaginaListaWeb pref = pagina(2);
        const auto prefixos = linhasTextoWeb(A, "ePrefixosBloqueados", QStringLiteral("Prefixos bloqueados"), pref.Linhas);
        if (A.Motivos.isEmpty())
            e.fsPrefixos = MesclaPaginaWeb(e.fsPrefixos, pref, prefixos, ShortString<22>(), vazio);

        // Private codes stay in place: a row edits its own entry.
        const TPaginaListaWeb senha = pagina(3);
        // The work is done on a copy, so e.Usuarios changes only once FalhaSeMotivos has been
        // called after all rows are read.
        auto usuarios = e.Usuarios;
        // A page may reach past UsuariosUsados, and rows beyond that are ignored.
        for (int i = 0; i < senha.Linhas && senha.Inicio + i < Pabx::UsuariosUsados; ++i) {
            TRUsuarioPabx& u = usuarios[size_t(senha.Inicio + i)];
            QString t = A.Valor(QStringLiteral("eSenha%1").arg(i));
            // There are three cases per row. A kept secret on a user who has a password updates
            // only the name. A new value that passes the check sets both password and name.
            // Anything else clears the user to 0xFFFF with no name, including an empty row, a kept
            // secret on a user without a password, and a refused value.
            if (A.SegredoMantido(t) && u.fwSenha != 0xFFFF) {
                u.fsNome = A.Valor(QStringLiteral("eNome%1").arg(i));
            } else if (!t.isEmpty() && !A.SegredoMantido(t) && A.Confere(QStringLiteral("Senha"), t, 6, 0, false)) {
                u.fwSenha = quint16(t.toInt());
                u.fsNome = A.Valor(QStringLiteral("eNome%1").arg(i));
            } else {
                u.fwSenha = 0xFFFF;
                u.fsNome.clear();
            }
        }
        // This check comes after all four lists were read and before the copy replaces e.Usuarios.
        A.FalhaSeMotivos();
        e.Usuarios = usuarios;
        // The names never go to the PBX: the live record takes them now.
        for (int u = 0; u < Pabx::UsuariosUsados; ++u)
            A.Vivo().Usuarios[size_t(u)].fsNome = usuarios[size_t(u)].fsNome;
    });
    // A.Linhas is emptied before the refresh, so the lines the refresh adds start a fresh list.
    A.Linhas.clear();
    atualizaTabelas(A);
}

// Calls the command for each list of the tab with A.C and 1, in the same order as
// ListasTabelasWeb.
void TAbasTabelasWeb::constroiTabelas(TAbaProgramacoesWeb& A)
{
    EfeProgBloqueioOperadoras(A.C, 1);
    EfeProgNumerosEspeciais(A.C, 1);
    EfeProgBloqueioPrefixos(A.C, 1);
    EfeProgCodigoParticular(A.C, 1);
}

// Refreshes the forwarding page, the call-back page, or both when PAGINA is "0". All rows of a
// page are blanked, then filled from the page start until the end marker. Both pages size
// themselves from NUM_MAX_LINHAS.
void TAbasTabelasWeb::atualizaEncCall(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao atualizar as programações de encaminhamento e call back.\r\nMotivo(s):"), [&] {
        const TRProgramacoes& e = A.Ed();
        const QString qual = A.Valor(QStringLiteral("PAGINA"));
        A.Form();
        if (qual == QLatin1String("0") || qual == QLatin1String("ENCAMINHAMENTO")) {
            const TPaginaListaWeb p =
                PaginaListaWeb(A, QStringLiteral("NUM_MAX_LINHAS"), QStringLiteral("PAGINA_ENC"), Pabx::Tabela);
            for (int i = 0; i < p.Linhas; ++i) {
                // Position labels count from 1 across pages. For example, row 2 of a page starting
                // at entry 20 shows "23".
                A.V(QStringLiteral("ePosicao%1").arg(i), d2Tabela(p.Inicio + i + 1));
                A.V(QStringLiteral("eRamalGrupo%1").arg(i), QString());
                A.V(QStringLiteral("eNumero%1").arg(i), QString());
            }
            for (int i = 0; i < p.Linhas && p.Inicio + i < Pabx::Tabela; ++i) {
                const auto k = size_t(p.Inicio + i);
                // This is the same end test the merge uses on save. The number is left empty
                // because the test reads only the extension.
                if (fimEncaminhamentoWeb({e.fwEncARamal[k], QString()}))
                    break;
                A.V(QStringLiteral("eRamalGrupo%1").arg(i), A.Flex(e.fwEncARamal[k]));
                // An empty stored number leaves the blanked cell as it is.
                if (!e.fsEncANumero[k].isEmpty())
                    A.V(QStringLiteral("eNumero%1").arg(i), e.fsEncANumero[k]);
            }
        }
        if (qual == QLatin1String("0") || qual == QLatin1String("CALL_BACK")) {
            const TPaginaListaWeb p =
                PaginaListaWeb(A, QStringLiteral("NUM_MAX_LINHAS"), QStringLiteral("PAGINA_CALL"), Pabx::Tabela);
            for (int i = 0; i < p.Linhas; ++i) {
                A.V(QStringLiteral("ePosicao2%1").arg(i), d2Tabela(p.Inicio + i + 1));
                A.V(QStringLiteral("eNumero2%1").arg(i), QString());
                A.V(QStringLiteral("eOperadora%1").arg(i), QString());
                A.S(QStringLiteral("eTipo%1").arg(i), 0);
            }
            for (int i = 0; i < p.Linhas && p.Inicio + i < Pabx::Tabela; ++i) {
                const auto k = size_t(p.Inicio + i);
                if (e.fbCallTipo[k] == 255)
                    break;
                // A stored type of 1 selects item 1, 0 selects item 2, and any other value selects
                // item 0. On save, a posted "DDD" is stored as 0 and any other type as 1.
                A.S(QStringLiteral("eTipo%1").arg(i), e.fbCallTipo[k] == 1 ? 1 : e.fbCallTipo[k] == 0 ? 2 : 0);
                // The carrier byte is read with BcdParaInt, the counterpart of the IntParaBcd that
                // salvaEncCall uses to store it.
                A.V(QStringLiteral("eOperadora%1").arg(i), QString::number(BcdParaInt(e.fbCallOperadora[k])));
                // A stored number "0" shows as the position and a dash, such as "05 - ". Any other
                // number shows as its own text.
                A.V(QStringLiteral("eNumero2%1").arg(i), e.fsCallNumero[k] == QStringLiteral("0")
                                                              ? d2Tabela(p.Inicio + i + 1) + QStringLiteral(" - ")
                                                              : e.fsCallNumero[k].texto());
            }
        }
        // Both selection-clearing functions are called whatever PAGINA holds.
        A.Funcao("limpa_selecao_enc");
        A.Funcao("limpa_selecao_call");
    });
}

// Collects both pages before storing anything. A half-filled row stops the collecting, and every
// reason is gathered first. Only after FalhaSeMotivos are the pages merged into the edit record,
// and then the tab is refreshed.
void TAbasTabelasWeb::salvaEncCall(TAbaProgramacoesWeb& A)
{
    PassoWeb(QStringLiteral("Erro ao salvar as programações de encaminhamento e call back.\r\nMotivo(s):"), [&] {
        TRProgramacoes& e = A.Ed();
        const TNumeracao n = A.Num();
        A.Form();
        const TPaginaListaWeb enc =
            PaginaListaWeb(A, QStringLiteral("NUM_MAX_LINHAS"), QStringLiteral("PAGINA_ENC"), Pabx::Tabela);
        const TPaginaListaWeb call =
            PaginaListaWeb(A, QStringLiteral("NUM_MAX_LINHAS"), QStringLiteral("PAGINA_CALL"), Pabx::Tabela);
        // v reads a posted field by name and row. apagado tells whether the row's delete box is
        // checked; such rows are left out, so the merge closes the gap.
        const auto v = [&](const char* nome, int i) { return A.Valor(QString::fromLatin1(nome) + QString::number(i)); };
        const auto apagado = [&](const char* nome, int i) {
            return A.Marcado(QString::fromLatin1(nome) + QString::number(i));
        };

        QList<std::pair<quint16, QString>> encaminhamentos;
        // The first half-filled row sets this flag. It ends the forwarding loop and keeps the
        // call-back loop from running at all.
        bool incompleto = false;
        for (int i = 0; i < enc.Linhas && !incompleto; ++i) {
            if (apagado("ckbApagar1", i))
                continue;
            const QString ramal = v("eRamalGrupo", i);
            QString numero = v("eNumero", i);
            const QString posicao = d2Tabela(enc.Inicio + i + 1);
            // A row needs both an extension and a number, or neither; exactly one filled is
            // incomplete.
            if (ramal.isEmpty() != numero.isEmpty()) {
                A.Motivo(QStringLiteral("Encaminhamento - Posição ") + posicao + QStringLiteral(" apresenta dados incompletos"));
                incompleto = true;
            } else if (!ramal.isEmpty()) {
                const quint16 r = n.RamalFisico(ramal);
                // The row is accepted as a valid physical extension or as a group name. A refusal
                // is recorded as a reason, but the row is still appended with r.
                if (!(r != Pabx::Nenhum && n.RamalValido(r)) && !n.GrupoValido(ramal))
                    A.Motivo(QStringLiteral("Encaminhamento - Ramal\\Grupo ") + ramal + QStringLiteral(" inesistente!"));
                A.Confere(QStringLiteral("Número em encaminhamento (posição ") + posicao + QStringLiteral(")"), numero, 5,
                          0, true);
                encaminhamentos.append({r, numero});
            }
        }
        QList<CallBackWeb> callbacks;
        for (int i = 0; i < call.Linhas && !incompleto; ++i) {
            if (apagado("ckbApagar2", i))
                continue;
            QString numero = v("eNumero2", i);
            QString operadora = v("eOperadora", i);
            const QString tipo = v("eTipo", i);
            const QString posicao = d2Tabela(call.Inicio + i + 1);
            // Counts the filled fields. 0 of 3 is an empty row and is skipped, 1 or 2 is
            // incomplete, and 3 is checked.
            const int preenchidos = int(!numero.isEmpty()) + int(!operadora.isEmpty()) + int(!tipo.isEmpty());
            if (preenchidos != 0 && preenchidos != 3) {
                A.Motivo(QStringLiteral("Call Back - Posição ") + posicao + QStringLiteral(" apresenta dados incompletos"));
                incompleto = true;
            } else if (preenchidos == 3) {
                const QString rotulo = QStringLiteral("Operadora em call back (posição ") + posicao + QStringLiteral(")");
                A.Confere(QStringLiteral("Número em call back (posição ") + posicao + QStringLiteral(")"), numero, 5, 0,
                          true);
                // A carrier is one BCD byte.
                if (A.Confere(rotulo, operadora, 5, 0, true) && A.Confere(rotulo, operadora, 0, 99, true))
                    callbacks.append({quint8(tipo == QLatin1String("DDD") ? 0 : 1), IntParaBcd(operadora.toInt()), numero});
            }
        }
        // Runs before either table is touched, after both pages were read.
        A.FalhaSeMotivos();

        // The parallel arrays are zipped into pairs so MesclaPaginaWeb can treat each entry as one
        // item, with FimFila as the filler. The result is then unzipped back into the arrays.
        std::array<std::pair<quint16, QString>, Pabx::Tabela> listaEnc;
        for (size_t k = 0; k < listaEnc.size(); ++k)
            listaEnc[k] = {e.fwEncARamal[k], e.fsEncANumero[k]};
        listaEnc = MesclaPaginaWeb(listaEnc, enc, encaminhamentos, std::pair<quint16, QString>(Pabx::FimFila, QString()),
                                   fimEncaminhamentoWeb);
        for (size_t k = 0; k < listaEnc.size(); ++k) {
            e.fwEncARamal[k] = listaEnc[k].first;
            e.fsEncANumero[k] = listaEnc[k].second;
        }
        std::array<CallBackWeb, Pabx::Tabela> listaCall;
        for (size_t k = 0; k < listaCall.size(); ++k)
            listaCall[k] = {e.fbCallTipo[k], e.fbCallOperadora[k], e.fsCallNumero[k].texto()};
        // The filler (255, 255, "") carries type 255, which is the end mark that fimCallBackWeb
        // tests for.
        listaCall = MesclaPaginaWeb(listaCall, call, callbacks, CallBackWeb(255, 255, QString()), fimCallBackWeb);
        for (size_t k = 0; k < listaCall.size(); ++k)
            std::tie(e.fbCallTipo[k], e.fbCallOperadora[k], e.fsCallNumero[k]) =
                std::tuple<quint8, quint8, ShortString<26>>(std::get<0>(listaCall[k]), std::get<1>(listaCall[k]),
                                                            std::get<2>(listaCall[k]));
    });
    atualizaEncCall(A);
}

// Calls the forwarding command, then the call-back command, each with A.C and 1.
void TAbasTabelasWeb::constroiEncCall(TAbaProgramacoesWeb& A)
{
    EfeProgEncaminhamentoAutomatico(A.C, 1);
    EfeProgCallBack(A.C, 1);
}
