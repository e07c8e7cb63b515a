#pragma once
#include "programming/commands/ContextoComandos.h"
#include "web/ItensWeb.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// One request on one tab of the programming screen: the posted items, the
// script lines of the answer, the builders' context, and the reasons a
// SALVAR gathers. Every value written into a line is escaped here.
class TAbaProgramacoesWeb {
public:
    TAbaProgramacoesWeb(const TItensWeb& Itens, QStringList& Linhas, TContextoComandos& C, bool Altera)
        : Itens(Itens), Linhas(Linhas), C(C), Altera(Altera)
    {
    }

    const TItensWeb& Itens;
    QStringList& Linhas;
    TContextoComandos& C;
    // The user may change the programming (not only look at it).
    const bool Altera;
    QString Motivos;

    TRProgramacoes& Ed() { return C.Edicao; }
    TRProgramacoes& Vivo() { return C.Vivo(); }
    const TRPabx& Pabx() const { return C.Pabx; }
    TNumeracao Num() const { return C.Numeracao(); }
    QString Flex(quint16 Indice) const { return Num().RamalFlexivel(Indice); }

    QString Valor(const QString& Nome) const { return Itens.Valor(Nome); }
    bool Marcado(const QString& Nome) const { return Itens.Marcado(Nome); }

    // "lkForm = top.fraMain.fraDados.document.frmProgramacoes;"
    void Form();
    // A call of the data frame's function ("limpa_grid").
    void Funcao(const char* Nome);
    // lkForm.Campo.value = "Texto";
    void V(const QString& Campo, const QString& Texto);
    // lkForm.Campo.value = Texto; (quoted when it is not a plain number)
    void Vx(const QString& Campo, const QString& Texto);
    // lkForm.Campo.selectedIndex = n;  and  = "n";
    void S(const QString& Campo, int Indice);
    void Sq(const QString& Campo, int Indice);
    // A password field: its digits never go to the browser. One who may only
    // look gets it empty; one who may change it gets SegredoGuardado while a
    // password is stored (Guardado), and empty while none is.
    void Segredo(const QString& Campo, bool Guardado);
    // No password is digits only, so the placeholder posted back means the
    // field was left untouched: the stored password stays.
    static inline const QString SegredoGuardado = QStringLiteral("****");
    static bool SegredoMantido(const QString& Texto) { return Texto == SegredoGuardado; }
    // lkForm.Campo.checked = true|false;
    void Ck(const QString& Campo, bool Marcada);
    // lkForm.Campo.disabled = false|true;
    void E(const QString& Campo, bool Habilitado);

    // ValidaCampo on a posted text (written back completed); a refusal adds
    // its text and "\r\n" to the reasons. An integer with a maximum is also
    // refused when negative: every count and time here is unsigned.
    bool Confere(const QString& Rotulo, QString& Texto, int Tipo, int Limite, bool Vazio);
    void Motivo(const QString& Texto) { Motivos += Texto + QStringLiteral("\r\n"); }
    // VekError with the reasons, when there are any.
    void FalhaSeMotivos() const;

    // A posted integer; VekError with the conversion's message.
    int Inteiro(const QString& Nome) const;
    // A posted integer from Min to Max; VekError naming the field otherwise,
    // so that no posted number reaches outside the record's tables.
    int Indice(const QString& Nome, int Min, int Max) const;
};

// Runs one handler step: a failure comes out as Falha + its message.
void PassoWeb(const QString& Falha, const std::function<void()>& Corpo);

// One tab of the screen: its GUIA and its three handlers. ENVIAR runs
// SALVAR, then the tab's builders with the web flag; FalhaEnvio heads its
// failures; with SoAlerta the refilled lines are dropped before the final
// alert; FormAntes generates the lkForm line before SALVAR runs.
struct TAbaWeb {
    const char* Guia;
    void (*Atualiza)(TAbaProgramacoesWeb&);
    void (*Salva)(TAbaProgramacoesWeb&);
    void (*Constroi)(TAbaProgramacoesWeb&);
    const char* FalhaEnvio;
    bool SoAlerta = false;
    bool FormAntes = false;
};

// The tab groups.
class TAbasGeraisWeb {
public:
    static const TAbaWeb Gerais;
    static const TAbaWeb Acessorios;

private:
    static void atualizaGerais(TAbaProgramacoesWeb& A);
    static void salvaGerais(TAbaProgramacoesWeb& A);
    static void constroiGerais(TAbaProgramacoesWeb& A);
    static void atualizaAcessorios(TAbaProgramacoesWeb& A);
    static void salvaAcessorios(TAbaProgramacoesWeb& A);
    static void constroiAcessorios(TAbaProgramacoesWeb& A);
    static void salvaVideo(TAbaProgramacoesWeb& A);
};

class TAbasTroncosWeb {
public:
    static const TAbaWeb Troncos;
    static const TAbaWeb Grupos;
    static const TAbaWeb Transbordo;

private:
    static int troncoAtual(TAbaProgramacoesWeb& A);
    static QList<int> troncosPostados(TAbaProgramacoesWeb& A);
    static int grupoAtual(TAbaProgramacoesWeb& A);
    static int filaPostada(TAbaProgramacoesWeb& A);
    static int troncoFila(TAbaProgramacoesWeb& A);
    static void atualizaTroncos(TAbaProgramacoesWeb& A);
    static void salvaTroncos(TAbaProgramacoesWeb& A);
    static void constroiTroncos(TAbaProgramacoesWeb& A);
    static void atualizaGrupos(TAbaProgramacoesWeb& A);
    static void salvaGrupos(TAbaProgramacoesWeb& A);
    static void constroiGrupos(TAbaProgramacoesWeb& A);
    static void atualizaTransbordo(TAbaProgramacoesWeb& A);
    static void salvaTransbordo(TAbaProgramacoesWeb& A);
    static void constroiTransbordo(TAbaProgramacoesWeb& A);
};

class TAbasRamaisWeb {
public:
    static const TAbaWeb Ramais;
    static const TAbaWeb PortRamais;
    static const TAbaWeb Plano;

private:
    static QList<quint16> ramaisPostados(TAbaProgramacoesWeb& A);
    static int visaoCategoria(TAbaProgramacoesWeb& A);
    static void atualizaRamais(TAbaProgramacoesWeb& A);
    static void salvaRamais(TAbaProgramacoesWeb& A);
    static void salvaRamal(TAbaProgramacoesWeb& A, quint16 Ramal, bool Todos);
    static void constroiRamais(TAbaProgramacoesWeb& A);
    static void atualizaPortRamais(TAbaProgramacoesWeb& A);
    static void salvaPortRamais(TAbaProgramacoesWeb& A);
    static void constroiPortRamais(TAbaProgramacoesWeb& A);
    static void atualizaPlano(TAbaProgramacoesWeb& A);
    static void salvaPlano(TAbaProgramacoesWeb& A);
    static void constroiPlano(TAbaProgramacoesWeb& A);
};

class TAbasTabelasWeb {
public:
    static const TAbaWeb Tabelas;
    static const TAbaWeb EncCall;

private:
    static void atualizaTabelas(TAbaProgramacoesWeb& A);
    static void salvaTabelas(TAbaProgramacoesWeb& A);
    static void constroiTabelas(TAbaProgramacoesWeb& A);
    static void atualizaEncCall(TAbaProgramacoesWeb& A);
    static void salvaEncCall(TAbaProgramacoesWeb& A);
    static void constroiEncCall(TAbaProgramacoesWeb& A);
};

// The posted page of a paged list: rows Linhas from entry Inicio. VekError
// when a page reaches outside a list of Tamanho entries.
struct TPaginaListaWeb {
    int Inicio = 0;
    int Linhas = 0;
};
TPaginaListaWeb PaginaListaWeb(const TAbaProgramacoesWeb& A, const QString& CampoLinhas, const QString& CampoPagina,
                               int Tamanho);

// A stored list with one page replaced by the posted rows. The list ends at
// its first entry that Fim accepts: the entries before the page, the rows
// kept (in order), the entries after the page up to that end; the rest is
// filled with Vazio. Entries that no longer fit are dropped.
template <class T, size_t N, class F>
std::array<T, N> MesclaPaginaWeb(const std::array<T, N>& Lista, TPaginaListaWeb Pagina, const QList<T>& Linhas,
                                 const T& Vazio, F Fim)
{
    size_t usadas = 0;
    while (usadas < N && !Fim(Lista[usadas]))
        ++usadas;
    std::array<T, N> nova;
    nova.fill(Vazio);
    size_t k = 0;
    const auto poe = [&](const T& v) {
        if (k < N)
            nova[k++] = v;
    };
    for (size_t i = 0; i < usadas && i < size_t(Pagina.Inicio); ++i)
        poe(Lista[i]);
    for (const T& v : Linhas)
        poe(v);
    for (size_t i = size_t(Pagina.Inicio + Pagina.Linhas); i < usadas; ++i)
        poe(Lista[i]);
    return nova;
}
