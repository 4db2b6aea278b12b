"""Stand-in of the cloud OCR service: the OAuth token exchange and the seven recognition
endpoints, over HTTPS. Tokens are checked like the real service does: an unknown token is
answered with error 110, one that the test expired with error 111."""
import itertools
import json
import threading
from urllib.parse import parse_qs

from .base import Answer, Service

RECOGNITION_PATH = "/rest/2.0/ocr/v1/"
TOKEN_PATH = "/oauth/2.0/token"
ENDPOINTS = ("general_basic", "idcard", "bankcard", "driving_license", "vehicle_license",
             "business_license", "vat_invoice")


def words(mapping):
    return {key: {"words": value} for key, value in mapping.items()}


DEFAULT_RESULTS = {
    "general_basic": {
        "log_id": 1001, "words_result_num": 2,
        "words_result": [{"words": "第一行文字"}, {"words": "Second line"}],
    },
    "idcard_front": {
        "log_id": 1002, "image_status": "normal", "words_result_num": 6,
        "words_result": words({"姓名": "张三", "性别": "男", "民族": "汉",
                               "出生": "19900101", "住址": "北京市海淀区某街1号",
                               "公民身份号码": "110101199001011234"}),
    },
    "idcard_back": {
        "log_id": 1003, "image_status": "normal", "words_result_num": 3,
        "words_result": words({"签发机关": "北京市公安局海淀分局", "签发日期": "20200101",
                               "失效日期": "20400101"}),
    },
    "bankcard": {
        "log_id": 1004,
        "result": {"bank_card_number": "6222 0000 1111 2222", "valid_date": "07/29",
                   "bank_name": "中国工商银行", "bank_card_type": 1},
    },
    "driving_license": {
        "log_id": 1005, "words_result_num": 3,
        "words_result": words({"证号": "110101199001011234", "姓名": "张三", "准驾车型": "C1"}),
    },
    "vehicle_license": {
        "log_id": 1006, "words_result_num": 3,
        "words_result": words({"号牌号码": "京A12345", "所有人": "张三", "品牌型号": "大众"}),
    },
    "business_license": {
        "log_id": 1007, "words_result_num": 3,
        "words_result": words({"单位名称": "某某科技有限公司", "法人": "李四",
                               "社会信用代码": "91110000000000000X"}),
    },
    "vat_invoice": {
        "log_id": 1008, "words_result_num": 6,
        "words_result": {
            "InvoiceType": "专用发票", "InvoiceCode": "1100000000", "InvoiceNum": "01234567",
            "InvoiceDate": "2026年01月01日", "AmountInFiguers": "113.00", "TotalTax": "13.00",
            "CommodityName": [{"row": "1", "word": "办公用品"}],
            "CommodityAmount": [{"row": "1", "word": "100.00"}],
            "CommodityTax": [{"row": "1", "word": "13.00"}],
        },
    },
}


class OcrService(Service):
    def __init__(self):
        super().__init__("ocr")
        self.on_reset()

    def on_reset(self):
        with self.lock:
            self.credentials = {("K1", "S1")}
            self.expires_in = 2592000
            self.issued = set()
            self.expired = set()
            self.counter = itertools.count(1)

    def configure(self, settings):
        super().configure(settings)
        with self.lock:
            if "credentials" in settings:
                self.credentials = {tuple(pair) for pair in settings["credentials"]}
            if "expires_in" in settings:
                self.expires_in = settings["expires_in"]
            if settings.get("expire_tokens"):
                self.expired |= self.issued

    def route_of(self, handler):
        path = handler.path.split("?", 1)[0]
        if path == TOKEN_PATH:
            return "token"
        if path.startswith(RECOGNITION_PATH):
            return path[len(RECOGNITION_PATH):]
        return "unknown"

    def default_answer(self, route, handler):
        query = parse_qs(handler.path.partition("?")[2], keep_blank_values=True)
        if route == "token":
            return self.token_answer(query)
        if route not in ENDPOINTS:
            return Answer(status=404, body="<html><body>404 Not Found</body></html>",
                          content_type="text/html")
        token = (query.get("access_token") or [""])[0]
        with self.lock:
            known, expired = token in self.issued, token in self.expired
        if not known:
            return Answer.json({"error_code": 110, "error_msg": "Access token invalid or no longer valid"})
        if expired:
            return Answer.json({"error_code": 111, "error_msg": "Access token expired"})
        if route == "idcard":
            form = parse_qs(handler.request_body.decode("latin-1"), keep_blank_values=True)
            side = (form.get("id_card_side") or ["front"])[0]
            return Answer.json(DEFAULT_RESULTS["idcard_back" if side == "back" else "idcard_front"])
        return Answer.json(DEFAULT_RESULTS[route])

    def token_answer(self, query):
        pair = ((query.get("client_id") or [""])[0], (query.get("client_secret") or [""])[0])
        with self.lock:
            if pair not in self.credentials:
                return Answer.json({"error": "invalid_client",
                                    "error_description": "unknown client id"}, status=401)
            token = "24.tok%d" % next(self.counter)
            self.issued.add(token)
            expires_in = self.expires_in
        answer = {"access_token": token, "scope": "brain_all_scope", "session_key": "sk"}
        if expires_in is not None:
            answer["expires_in"] = expires_in
        return Answer.json(answer)
