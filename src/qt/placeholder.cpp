namespace zandorel {}
