#pragma once
#include "programming/ui/PaginaProgramacao.h"

// "Tabelas": blocked carriers, special numbers and blocked prefixes, the
// private codes and the logical numbering, as the working copy holds them;
// each is edited in its dialog.
class TPaginaTabelas : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaTabelas(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;
    // The logical-numbering grid alone (the slave PBXes' numbers arrive
    // after the rest of a dump).
    void MostraNumeracaoLogica();

    QTableWidget* stgOperadorasBloqueadas;
    QTableWidget* stgNumerosEspeciais;
    QTableWidget* stgPrefixos;
    QTableWidget* stgUsuarios;
    QTableWidget* stgNumeracao;
};

// "En.Auto e Call Back": automatic forwarding and the call-back list.
class TPaginaEACallBack : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaEACallBack(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    QTableWidget* stgEA;
    QTableWidget* stgCallBack;
};
