#pragma once
#include "programming/extcommands/TabelasEdicao.h"
#include "pbx/Pabx.h"

#include <QString>
#include <QtGlobal>

struct TContextoComandos;

// A one-column table dialog: the members of a group, an overflow queue, the
// blocked carriers, the special numbers or the blocked prefixes. It holds the
// editing table, decides what "Adicionar" accepts and where it goes, gives
// each row's text, and on "OK" writes the working copy and queues the
// table's commands. The window only forwards the edit box text and redraws.
class TEdicaoLista {
public:
    enum class Tipo { Grupo, Transbordo, Operadoras, NumerosEspeciais, Prefixos };

    // What "Adicionar" did: Linha is the row that took the entry (-1 none);
    // LimpaTexto says whether the edit box is cleared (else the text stays).
    struct Resultado {
        int Linha = -1;
        bool LimpaTexto = false;
    };

    // The fill of each dialog from the working copy.
    static TEdicaoLista Grupo(const TRPabx& Pabx, const TRProgramacoes& Edicao, quint8 Grupo);
    // Fila: FilaTransbordo::Geral, Troncos or PorteiroInterface; Tronco is
    // the current row of the page's trunk grid.
    static TEdicaoLista Transbordo(const TRPabx& Pabx, const TRProgramacoes& Edicao, quint8 Fila, quint8 Tronco);
    static TEdicaoLista Operadoras(const TRPabx& Pabx, const TRProgramacoes& Edicao);
    static TEdicaoLista NumerosEspeciais(const TRPabx& Pabx, const TRProgramacoes& Edicao);
    static TEdicaoLista Prefixos(const TRPabx& Pabx, const TRProgramacoes& Edicao);

    Tipo Qual() const { return tipo_; }
    int Linhas() const;
    // Maximum length of the edit box.
    int TamanhoTexto() const;
    // "%2.2d - " and the entry as the user sees it; empty for an empty row.
    QString TextoLinha(int Linha) const;

    Resultado Adiciona(const QString& Texto);
    // "Remover": row Linha leaves and the rows below move up.
    void Remove(int Linha);

    // "OK": false when the dialog stays open (the group's "Dados
    // incorretos."); the other dialogs close also after a failure, which
    // their realize routine has shown.
    bool Realiza(TContextoComandos& C) const;

    const TTabelaEdicao<int>& Indices() const { return indices_; }
    const TTabelaEdicao<QString>& Textos() const { return textos_; }

private:
    TEdicaoLista(Tipo Qual, const TRPabx& Pabx, const TRProgramacoes& Edicao);
    // A text table read up to its first empty entry.
    static TEdicaoLista DeTextos(Tipo Qual, const TRPabx& Vivo, const TRProgramacoes& Edicao,
                                 const std::array<ShortString<22>, Pabx::Tabela>& Tabela);
    bool UsaTextos() const { return tipo_ == Tipo::NumerosEspeciais || tipo_ == Tipo::Prefixos; }

    Tipo tipo_;
    const TRPabx& pabx_;
    const TRProgramacoes& edicao_;
    quint8 grupo_ = 0;
    quint8 fila_ = 0;
    quint8 tronco_ = 0;
    TTabelaEdicao<int> indices_;        // group, overflow, carriers (BCD)
    TTabelaEdicao<QString> textos_;     // special numbers, prefixes
};

// The edit box text is digits only (the group dialog also takes '*').
bool SoDigitos(const QString& Texto, bool Asterisco = false);
