// The analytics operations are inline in services/FirebaseMgr.h; nothing is defined here.
