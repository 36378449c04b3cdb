#include "CWinApp.h"

static CWinApp* s_app = nullptr;

// The program never asks for its name, so none is kept.
CWinApp::CWinApp(const char*) { s_app = this; }

CWinApp::~CWinApp() { s_app = nullptr; }

CWinApp* AfxGetApp() { return s_app; }

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()
