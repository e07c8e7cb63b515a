#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// Private access codes (code 115): users 00-99 with a 4-digit password.

// Erases every code, then one packet per code in use, in entry order; with
// the web flag the whole table is copied into the live record.
void EfeProgCodigoParticular(TContextoComandos& C, quint8 Web);

// The editing table of the private-code dialog: filled from the working copy,
// edited, written back on "OK".
class TEdicaoCodigoParticular {
public:
    static constexpr int Entradas = Pabx::UsuariosUsados;
    static constexpr int ColunaCodigo = 0, ColunaNome = 1, ColunaSenha = 2;
    struct Entrada {
        int Senha = -1;         // -1 free
        QString Nome;           // 14 characters at most
        quint8 Codigo = 0;
        // The name as stored: longer names (from a file or the web) are
        // written back whole while the dialog did not change them.
        QString NomeGuardado;
    };

    // IniciaProgCodigoParticular.
    void Inicia(const TRProgramacoes& Edicao);
    // A name for entry Linha: refused (with "Esse nome já existe!") when any
    // entry has it already.
    bool AlteraNome(int Linha, const QString& Nome);
    // A password for entry Linha: exactly four characters ("São necessários 4
    // digitos!"); an entry without a name is named "Nome" + "%2.2d".
    bool AlteraSenha(int Linha, const QString& Senha);
    // "Apaga Linha".
    void ApagaLinha(int Linha);
    // RealizaProgCodigoParticular: writes all 100 entries and queues the
    // table; false (with its message) on failure.
    bool Realiza(TContextoComandos& C);

    const Entrada& operator[](int Linha) const { return entradas_.at(Linha); }

    // The dialog's grid and selection: "Cod:", "Nome:", "Senha:" ("****").
    QString Texto(int Linha, int Coluna) const;
    int Linha() const { return linha_; }
    int Coluna() const { return coluna_; }
    void Seleciona(int Linha, int Coluna);
    int TamanhoTexto() const { return coluna_ == ColunaSenha ? 4 : 14; }
    // Only the name column takes any character.
    bool SoDigitos() const { return coluna_ != ColunaNome; }
    // "&Adicionar" on the selected cell: the code column is refused with
    // "Código não pode ser alterado!"; a name moves on to the password, a
    // password to the next row's name. LimpaTexto whether the box is cleared.
    bool Adiciona(const QString& Texto, bool& LimpaTexto);
    void ApagaLinha() { ApagaLinha(linha_); }

private:
    std::array<Entrada, Entradas> entradas_{};
    int linha_ = 0;
    int coluna_ = ColunaNome;
};

// The editor page's grid: "%2.2d", the name and "****" for every code in use;
// a code in use without a name is named "Nome" + "%2.2d" in the working copy.
QList<QStringList> GradeCodigoParticular(TRProgramacoes& Edicao);

// The page's rule for an extension's user code: an empty text sets 255 (none);
// a code another extension already uses is refused with "Esse código já está
// relacionaco com um ramal!"; the same code does nothing. Queues code 64 on
// a change. False when refused.
bool AlteraCodigoUsuarioRamal(TContextoComandos& C, quint16 Ramal, const QString& Texto);
// "Multiusuário ou": 254 when ticked, 255 when cleared, and code 64 queued.
void AlteraMultiUsuarioRamal(TContextoComandos& C, quint16 Ramal, bool Multi);
