#pragma once
#include "core/link/Buffer.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

// The PBX memory debugger: variables described in table DEPURAR, read one
// per tick with the memory-read command 0xAB and shown split into their
// members.
class TListaVariaveis {
public:
    // One row of DEPURAR.
    struct Linha {
        int Codigo = 0;
        QString Nome;
        int Endereco = 0;
        int Tamanho = 0;
        int Offset = 0;
        int LerBytes = 0;
        QString Indice;         // "1,3": elements to read; empty: element 0
        QString Estrutura;      // members, "name(2)" holds 2 bytes
        QString Opcoes;
    };
    struct Membro {
        QString Descricao;
        int Bytes = 1;
        QString Texto;          // caption: description, " = " and the digits, or "-"
    };
    struct TVariavel {
        int Codigo = 0;
        QString Nome;
        int Tamanho = 0;
        int Endereco = 0;
        int Offset = 0;
        int LerBytes = 0;
        int Indice = 0;
        bool Indexado = false;
        std::vector<Membro> Membros;
        QString Hexa;           // last bytes read
        QString Opcoes;
        QString Texto;          // node caption

        int EnderecoLeitura() const { return Endereco + Tamanho * Indice; }
        QString Prefixo() const;
    };

    // Creates DEPURAR when it is not there, else adds the columns it may
    // lack.
    static void AtualizaTabela();
    // The rows of DEPURAR.
    static std::vector<Linha> LeTabela();

    // AtualizaLista: one entry per listed index of each row.
    void Carrega(const std::vector<Linha>& Linhas);
    const std::vector<TVariavel>& Variaveis() const { return variaveis_; }
    int Atual() const { return atual_; }
    void Reinicia() { atual_ = -1; }

    // A tick: the next entry (back to the first after the last), read only
    // while the serial port is open. Le sends LeVariavelPabx.
    void Passo(bool SerialAberta, const std::function<bool(quint16, quint8, quint8)>& Le);
    // The 0xAB answer: byte 6 the count n, the data from byte 8. Ignored
    // without a current entry.
    void RecebeVariavelDepuracao(const TBuffer& Buffer);

private:
    std::vector<TVariavel> variaveis_;
    int atual_ = -1;
};
